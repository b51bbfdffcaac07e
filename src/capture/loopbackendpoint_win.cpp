// Loopback of a render endpoint through Windows Core Audio, in shared mode.

#include "capture/loopbackendpoint.h"

#include <windows.h>

#include <audioclient.h>
#include <mmdeviceapi.h>
#include <mmreg.h>
#include <objbase.h>
#include <propidl.h>
#include <propsys.h>

#include <string>

namespace {

// The endpoint is polled, as it keeps the inherited waitForData() with its sleeps of at most 20
// ms; about ten such sleeps fit into this buffer.
constexpr REFERENCE_TIME kBufferDuration = 200 * 10000; // 200 ms in 100 ns units

// Spelled out so that no GUID library has to be linked for them.
const PROPERTYKEY kFriendlyName = {
    {0xa45c254e, 0xdf1c, 0x4efd, {0x80, 0x20, 0x67, 0xd1, 0x46, 0xa8, 0x50, 0xe0}}, 14};
const GUID kSubtypeIeeeFloat = {
    0x00000003, 0x0000, 0x0010, {0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

// Holds one COM reference and releases it on destruction. Copying is barred because two holders of
// the same pointer would release it twice.
template <typename T> class ComRef
{
public:
    ComRef() = default;
    ~ComRef() { reset(); }
    ComRef(const ComRef &) = delete;
    ComRef &operator=(const ComRef &) = delete;

    T *get() const { return m_p; }
    T *operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    // For calls that hand back an interface through a void pointer. What was held is released
    // first, since the callee overwrites the pointer without looking at it; passing a filled
    // reference therefore replaces its interface.
    void **out()
    {
        reset();
        return reinterpret_cast<void **>(&m_p);
    }
    T **outTyped()
    {
        reset();
        return &m_p;
    }
    void reset()
    {
        if (m_p)
            m_p->Release();
        m_p = nullptr;
    }

private:
    T *m_p = nullptr;
};

// The component object model on this thread for the object's life; uninitialised only when
// the initialisation succeeded.
class ComScope
{
public:
    explicit ComScope(DWORD model) : m_hr(CoInitializeEx(nullptr, model)) {}
    ~ComScope()
    {
        // S_FALSE (the thread already had this model) counts as success and needs its own
        // CoUninitialize. After a failure such as RPC_E_CHANGED_MODE, the call would undo an
        // initialisation that belongs to other code on the thread.
        if (SUCCEEDED(m_hr))
            CoUninitialize();
    }
    ComScope(const ComScope &) = delete;
    ComScope &operator=(const ComScope &) = delete;

private:
    HRESULT m_hr;
};

// Empty when the property store cannot be opened or holds no string under the key. The device must
// not be null.
QString friendlyNameOf(IMMDevice *device)
{
    ComRef<IPropertyStore> store;
    if (FAILED(device->OpenPropertyStore(STGM_READ, store.outTyped())))
        return QString();
    PROPVARIANT value;
    PropVariantInit(&value);
    QString name;
    if (SUCCEEDED(store->GetValue(kFriendlyName, &value)) && value.vt == VT_LPWSTR && value.pwszVal)
        name = QString::fromWCharArray(value.pwszVal);
    // Frees the string that GetValue allocated; name has its own copy by then.
    PropVariantClear(&value);
    return name;
}

bool makeEnumerator(ComRef<IMMDeviceEnumerator> &enumerator, HRESULT *result)
{
    *result = CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                               __uuidof(IMMDeviceEnumerator), enumerator.out());
    return SUCCEEDED(*result) && enumerator;
}

// open() fills m_device and m_client, mixFormat() fetches m_mix from that client, and start()
// initialises the client with m_mix and gets m_capture, from which packets are read. Each step
// relies on the one before. After stop() the sequence can begin again with open(), which keeps the
// enumerator but activates a new client.
class WasapiLoopbackEndpoint final : public LoopbackEndpoint
{
public:
    WasapiLoopbackEndpoint() : m_com(COINIT_MULTITHREADED) {}
    ~WasapiLoopbackEndpoint() override
    {
        // Comes first because it still needs the capture and client interfaces, to hand back a
        // held packet and stop the stream.
        stop();
        if (m_mix)
            CoTaskMemFree(m_mix);
        m_capture.reset();
        m_client.reset();
        m_device.reset();
        m_enumerator.reset();
    }

    QString errorText(ErrorCode code) const override
    {
        // Padded to eight digits: code 5 becomes 0x00000005, and on an English system the whole
        // text reads "Access is denied. (0x00000005)".
        const QString number = QStringLiteral("0x%1").arg(
            QString::number(code, 16).toUpper().rightJustified(8, QLatin1Char('0')));
        wchar_t *buffer = nullptr;
        // With ALLOCATE_BUFFER the function stores the address of its own buffer in the pointer,
        // hence the cast and the LocalFree below. IGNORE_INSERTS is needed because no arguments
        // are given for placeholders in the message.
        const DWORD length =
            FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                               FORMAT_MESSAGE_IGNORE_INSERTS,
                           nullptr, DWORD(code), 0, reinterpret_cast<LPWSTR>(&buffer), 0, nullptr);
        QString text;
        if (length > 0 && buffer)
            text = QString::fromWCharArray(buffer, int(length)).trimmed();
        if (buffer)
            LocalFree(buffer);
        // The audio client's own codes have no text of the system's: the number stays.
        if (text.isEmpty())
            return number;
        // Both values go in with one call, so a percent sign and digit inside the system's text
        // are not taken for a placeholder.
        return QStringLiteral("%1 (%2)").arg(text, number);
    }

    bool open(const QByteArray &id, Failure *failure, ErrorCode *code) override
    {
        HRESULT hr = S_OK;
        if (!m_enumerator && !makeEnumerator(m_enumerator, &hr)) {
            *failure = Failure::Service;
            *code = static_cast<ErrorCode>(hr);
            return false;
        }
        m_device.reset();
        if (!id.isEmpty()) {
            // The identifier is the UTF-8 form that activeEndpoints() lists, turned back into the
            // wide string Core Audio expects.
            const std::wstring wide = QString::fromUtf8(id).toStdWString();
            if (FAILED(m_enumerator->GetDevice(wide.c_str(), m_device.outTyped())))
                m_device.reset();
        } else if (FAILED(m_enumerator->GetDefaultAudioEndpoint(eRender, eConsole,
                                                                m_device.outTyped()))) {
            m_device.reset();
        }
        if (!m_device) {
            *failure = Failure::NoEndpoint;
            return false;
        }
        // An audio client can be initialised only once, so every opening needs a new one; out()
        // releases the previous. If this fails, m_device stays set, which lets friendlyName()
        // still name the endpoint.
        hr = m_device->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr, m_client.out());
        if (SUCCEEDED(hr) && m_client)
            return true;
        *failure = Failure::Client;
        *code = static_cast<ErrorCode>(hr);
        return false;
    }

    QString friendlyName() const override { return friendlyNameOf(m_device.get()); }

    // Only writes to *format: a rate or channel count the caller put there is not considered, and
    // the endpoint's own mix format is reported.
    bool mixFormat(LoopbackMixFormat *format) override
    {
        // A second opening (the default endpoint changed) replaces the first one's format.
        if (m_mix)
            CoTaskMemFree(m_mix);
        // Cleared before the query so that a failure leaves no freed pointer for the destructor to
        // free again.
        m_mix = nullptr;
        if (FAILED(m_client->GetMixFormat(&m_mix)) || !m_mix)
            return false;
        bool isFloat = m_mix->wFormatTag == WAVE_FORMAT_IEEE_FLOAT;
        // SubFormat lies beyond the plain WAVEFORMATEX, so it is read only if cbSize covers the
        // extension: 40 - 18 = 22 bytes.
        if (m_mix->wFormatTag == WAVE_FORMAT_EXTENSIBLE &&
            m_mix->cbSize >= sizeof(WAVEFORMATEXTENSIBLE) - sizeof(WAVEFORMATEX)) {
            const auto *ext = reinterpret_cast<const WAVEFORMATEXTENSIBLE *>(m_mix);
            isFloat = IsEqualGUID(ext->SubFormat, kSubtypeIeeeFloat) != 0;
        }
        format->channels = m_mix->nChannels;
        format->sampleRate = static_cast<int>(m_mix->nSamplesPerSec);
        format->blockAlign = m_mix->nBlockAlign;
        format->bitsPerSample = m_mix->wBitsPerSample;
        format->isFloat = isFloat;
        return true;
    }

    bool start(Failure *failure, ErrorCode *code) override
    {
        // m_mix is the format mixFormat() reported, so packets arrive in the layout the caller was
        // told.
        const HRESULT hr =
            m_client->Initialize(AUDCLNT_SHAREMODE_SHARED, AUDCLNT_STREAMFLAGS_LOOPBACK,
                                 kBufferDuration, 0, m_mix, nullptr);
        if (FAILED(hr)) {
            *failure = Failure::Stream;
            *code = static_cast<ErrorCode>(hr);
            return false;
        }
        if (FAILED(m_client->GetService(__uuidof(IAudioCaptureClient), m_capture.out())) ||
            !m_capture) {
            *failure = Failure::CaptureService;
            return false;
        }
        m_started = SUCCEEDED(m_client->Start());
        if (!m_started)
            *failure = Failure::Start;
        return m_started;
    }

    PacketStatus nextPacket(LoopbackPacket *packet) override
    {
        UINT32 n = 0;
        if (FAILED(m_capture->GetNextPacketSize(&n)))
            return PacketStatus::Gone;
        if (n == 0)
            return PacketStatus::None;
        BYTE *p = nullptr;
        DWORD flags = 0;
        // GetBuffer sets n anew, and that count is the one to read and release.
        const HRESULT hr = m_capture->GetBuffer(&p, &n, &flags, nullptr, nullptr);
        if (FAILED(hr))
            return PacketStatus::None;
        if (n == 0) {
            // An empty packet that still counts as obtained is handed back at once.
            if (hr == S_OK)
                m_capture->ReleaseBuffer(0);
            return PacketStatus::None;
        }
        packet->data = reinterpret_cast<const char *>(p);
        packet->frames = n;
        // The pointer is passed on even for a silent packet, whose bytes carry no meaning; the
        // flag decides, not a null pointer.
        packet->silent = (flags & AUDCLNT_BUFFERFLAGS_SILENT) != 0;
        m_held = n;
        return PacketStatus::Ready;
    }

    void releasePacket() override
    {
        // ReleaseBuffer must be given the frame count GetBuffer returned. With m_held at 0 nothing
        // is called, so a repeated release does no harm.
        if (m_held > 0)
            m_capture->ReleaseBuffer(m_held);
        m_held = 0;
    }

    void stop() override
    {
        if (m_capture)
            releasePacket();
        // m_started is set only when Start succeeded, so a stop after a failed start, or a second
        // stop, leaves the client alone.
        if (m_started && m_client)
            m_client->Stop();
        m_started = false;
    }

private:
    ComScope m_com; // first in, last out: every interface is released before it ends
    ComRef<IMMDeviceEnumerator> m_enumerator;
    ComRef<IMMDevice> m_device;
    ComRef<IAudioClient> m_client;
    ComRef<IAudioCaptureClient> m_capture;
    // Allocated by GetMixFormat and owned here; freed with CoTaskMemFree.
    WAVEFORMATEX *m_mix = nullptr;
    bool m_started = false;
    UINT32 m_held = 0; // frames of the packet not yet released
};

} // namespace

// Core Audio calls cannot be interrupted; a hung one is ended by the capture's terminate.
std::unique_ptr<LoopbackEndpoint> LoopbackEndpoint::create(const std::atomic_bool *,
                                                           const QByteArray &)
{
    return std::make_unique<WasapiLoopbackEndpoint>();
}

QList<QPair<QByteArray, QString>> LoopbackEndpoint::activeEndpoints(const QByteArray &)
{
    QList<QPair<QByteArray, QString>> list;
    // Declared before the interface references, so they are released while COM is still
    // initialised. A Qt GUI thread on Windows is already apartment-threaded, and asking for the
    // other model there would fail.
    const ComScope com(COINIT_APARTMENTTHREADED);
    ComRef<IMMDeviceEnumerator> enumerator;
    HRESULT hr = S_OK;
    if (!makeEnumerator(enumerator, &hr))
        return list;
    ComRef<IMMDeviceCollection> devices;
    if (FAILED(enumerator->EnumAudioEndpoints(eRender, DEVICE_STATE_ACTIVE, devices.outTyped())))
        return list;
    UINT count = 0;
    if (FAILED(devices->GetCount(&count)))
        return list;
    // An endpoint that cannot be fetched or identified is skipped and the rest still listed; one
    // without a readable name is listed with an empty name.
    for (UINT i = 0; i < count; ++i) {
        ComRef<IMMDevice> device;
        if (FAILED(devices->Item(i, device.outTyped())) || !device)
            continue;
        LPWSTR id = nullptr;
        if (FAILED(device->GetId(&id)) || !id)
            continue;
        const QByteArray utf8 = QString::fromWCharArray(id).toUtf8();
        CoTaskMemFree(id);
        if (!utf8.isEmpty())
            list.append({utf8, friendlyNameOf(device.get())});
    }
    return list;
}
