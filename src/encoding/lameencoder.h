#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>

#include <memory>

#include "encoding/encoder.h"

// Writer for MP3 through the LAME library, in the owner's process: constant bit rate, LAME's
// own default quality. Audio goes to LAME half a second at a time (larger calls cost it less)
// and its frames to the file as it hands them out, so a writer killed mid-file leaves a file
// that plays up to about a second before the end (and reads as constant bit rate from its
// size); close() writes the Info tag into the first frame, which carries the encoder delay
// and padding that make consecutive files join without a gap. In a build without the library
// open() only says so. Thread: the owner's; the writer owns its LAME state and its file.
class LameEncoder : public Encoder
{
    Q_DECLARE_TR_FUNCTIONS(LameEncoder)

public:
    // `bitrateKbps` 0 or less: LAME's default rate.
    explicit LameEncoder(int bitrateKbps);
    ~LameEncoder() override;

    // True when this build has the library.
    static bool isSupported();

    bool open(const QString &path, const AudioFormat &format) override;
    bool write(const QByteArray &pcm) override;
    void close() override;
    bool isOpen() const override { return m_file.isOpen(); }
    QString fileExtension() const override { return QStringLiteral("mp3"); }

    int bitrateKbps() const { return m_bitrateKbps; }

private:
    struct State;

    bool writeOut(const unsigned char *data, qint64 size);

    int m_bitrateKbps;
    AudioFormat m_format;
    QFile m_file;
    std::unique_ptr<State> m_state;
    QByteArray m_out;
};
