#pragma once

#include <QByteArray>
#include <QCoreApplication>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The entry point every fuzz target defines; libFuzzer or the replay main calls it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

// Reads typed values off the front of a fuzz input. Past the end every value is zero, so each
// input means something and short inputs stay short.
class FuzzInput
{
public:
    FuzzInput(const uint8_t *data, size_t size) : m_data(data), m_size(size) {}

    size_t remaining() const { return m_size - m_at; }

    uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    bool flag() { return byte() & 1; }
    uint16_t u16() { return uint16_t(byte() | (uint16_t(byte()) << 8)); }
    uint32_t u32() { return uint32_t(u16()) | (uint32_t(u16()) << 16); }
    uint64_t u64() { return uint64_t(u32()) | (uint64_t(u32()) << 32); }
    int32_t i32() { return int32_t(u32()); }
    // Any bit pattern, NaN and infinities included.
    double real()
    {
        const uint64_t bits = u64();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }
    // lo..hi inclusive.
    int range(int lo, int hi)
    {
        const uint32_t span = uint32_t(int64_t(hi) - lo + 1);
        return int(int64_t(lo) + (span ? u32() % span : u32()));
    }

    QByteArray bytes(size_t count)
    {
        const size_t n = count < remaining() ? count : remaining();
        QByteArray out(reinterpret_cast<const char *>(m_data + m_at), qsizetype(n));
        m_at += n;
        return out;
    }
    QByteArray rest() { return bytes(remaining()); }
    // Bytes up to (not including) the next NUL, which is consumed.
    QByteArray field()
    {
        const void *end = std::memchr(m_data + m_at, 0, remaining());
        const size_t n =
            end ? size_t(static_cast<const uint8_t *>(end) - (m_data + m_at)) : remaining();
        QByteArray out = bytes(n);
        if (remaining() > 0)
            ++m_at;
        return out;
    }

private:
    const uint8_t *m_data;
    size_t m_size;
    size_t m_at = 0;
};

// Small deterministic sequence for chunk lengths, so one seed byte splits a stream many ways.
class ChunkSizes
{
public:
    explicit ChunkSizes(uint8_t seed) : m_state(seed * 2654435761u + 1) {}
    // 1..max
    size_t next(size_t max)
    {
        m_state = m_state * 1103515245u + 12345u;
        return 1 + (m_state >> 8) % max;
    }

private:
    uint32_t m_state;
};

// A property the code under test promises did not hold: report and abort, so the fuzzer
// keeps the input.
#define FUZZ_CHECK(cond)                                                                           \
    do {                                                                                           \
        if (!(cond)) {                                                                             \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond);          \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

// Some targets need an application object (posted events, the application folder).
inline void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "corvelle-fuzz";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

// Local time with daylight-saving gaps and folds, as at most stations; set before any local
// time is computed.
inline void useDaylightSavingZone()
{
    static const bool done = [] {
        qputenv("TZ", "Europe/Berlin");
        return true;
    }();
    (void)done;
}
