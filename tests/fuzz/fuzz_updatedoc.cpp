// The update service's answer: any body, read as its document and judged against a version.
#include "fuzzinput.h"

#include "net/updatechecker.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    UpdateInfo info;
    const bool parsed = UpdateChecker::parseDocument(body, &info);
    FUZZ_CHECK(UpdateChecker::parseDocument(body, nullptr) == parsed);

    const UpdateChecker::Outcome outcome = UpdateChecker::evaluate(
        200, QNetworkReply::NoError, QString(), body, QStringLiteral("1.0.0"));
    if (!parsed) {
        FUZZ_CHECK(outcome.kind == UpdateChecker::Outcome::CheckFailed);
        return 0;
    }
    // Version order: a total order, whatever the published text.
    const QString v = info.latestVersion;
    const QString w = info.minSupportedVersion;
    FUZZ_CHECK(UpdateChecker::compareVersions(v, v) == 0);
    FUZZ_CHECK(UpdateChecker::compareVersions(v, w) == -UpdateChecker::compareVersions(w, v));
    if (outcome.kind == UpdateChecker::Outcome::UpdateAvailable) {
        FUZZ_CHECK(UpdateChecker::compareVersions(v, QStringLiteral("1.0.0")) > 0);
        FUZZ_CHECK(outcome.info.latestVersion == v);
    }
    return 0;
}
