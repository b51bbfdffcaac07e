// Whatever an SMTP server sends, in whatever pieces, through a whole delivery.
#include "fuzzinput.h"

#include "net/smtpclient.h"

using Step = SmtpSession::Step;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QDateTime now(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC);
    FuzzInput in(data, size);
    // One byte chooses the whole setup: bits 0 and 1 the port, 4 TLS, 8 a login, 16 the awkward
    // body. For example 13 = 8 + 4 + 1 gives port 587 with TLS and a login.
    const uint8_t mode = in.byte();
    ChunkSizes chunks(in.byte());

    SmtpClient::Config config;
    config.host = QStringLiteral("mail.example");
    static const qint32 kPorts[] = {465, 587, 25, 2525};
    config.port = kPorts[mode & 3];
    config.useTls = mode & 4;
    if (mode & 8) {
        config.user = QStringLiteral("logger@station.example");
        config.password = QStringLiteral("p\u00e4ss w0rd");
    }
    config.from = QStringLiteral("logger@station.example");
    // The body is the operator's text; some inputs exercise its escaping.
    const QString body = mode & 16 ? QStringLiteral("line one\r\n.\r\nline\rtwo\n..three")
                                   : QStringLiteral("Silence for 10 s.");

    SmtpSession session([] { return now; });
    FUZZ_CHECK(session
                   .begin(config, QStringLiteral("ops@station.example"), QStringLiteral("Silence"),
                          body, QStringLiteral("logger-host"))
                   .isEmpty());
    // Stands in for the state of the socket: true from the start with implicit TLS, otherwise set
    // once a StartTls step is returned.
    bool encrypted = session.implicitTls();
    bool finished = false;
    while (in.remaining() > 0) {
        // Pieces of 1 to 64 bytes cut replies anywhere, even between CR and LF.
        const QByteArray piece = in.bytes(chunks.next(64));
        const QList<Step> steps = session.feed(piece, encrypted);
        // Input goes on after the outcome to show that a finished session answers nothing more.
        if (finished) {
            FUZZ_CHECK(steps.isEmpty());
            continue;
        }
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const Step &step = steps.at(i);
            switch (step.kind) {
            case Step::Kind::Write:
                FUZZ_CHECK(step.bytes.endsWith("\r\n"));
                // One command line, or the message ending in the lone dot.
                FUZZ_CHECK(step.bytes.indexOf("\r\n") == step.bytes.size() - 2 ||
                           step.bytes.endsWith("\r\n.\r\n"));
                break;
            case Step::Kind::StartTls:
                FUZZ_CHECK(!encrypted);
                // Nothing may follow StartTls in the same batch, because it would rest on bytes
                // received before encryption.
                FUZZ_CHECK(i == steps.size() - 1);
                encrypted = true;
                break;
            case Step::Kind::Succeed:
            case Step::Kind::Fail:
                // The outcome closes the batch, and a failure has to carry a readable reason.
                FUZZ_CHECK(i == steps.size() - 1);
                FUZZ_CHECK(session.state() == SmtpSession::State::Done);
                FUZZ_CHECK(step.kind == Step::Kind::Succeed || !step.message.trimmed().isEmpty());
                finished = true;
                break;
            }
        }
    }
    return 0;
}
