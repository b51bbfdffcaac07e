/*
 * Asks an update service over HTTP whether a newer version exists and reports the answer as one of
 * four signals. check() builds the request and keeps its reply in m_reply, which also marks a
 * check as running. onFinished() releases that reply, lets evaluate() turn status, error and body
 * into an Outcome, and emitOutcome() sends the matching signal with the silent flag the check was
 * started with. Parsing and version comparison take all their input as arguments and do not touch
 * the request state.
 */
#include "updatechecker.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QStringList>
#include <QSysInfo>
#include <QTimer>
#include <QUrl>

#include "buildconfig.h"

#include <chrono>

namespace {

const QString kProduct = QStringLiteral("Corvelle");

// The service's document is a few hundred bytes; a body beyond this is not one, and reading
// on would let a broken or hostile server fill the memory.
constexpr qint64 kMaxDocumentBytes = 1024 * 1024;

// Falls back to the version compiled in when the application object has none set.
QString applicationVersion()
{
    const QString v = QCoreApplication::applicationVersion();
    return v.isEmpty() ? QString::fromLatin1(buildconfig::kVersion) : v;
}

// Percent-encodes everything but the unreserved characters, so that a "+" in a version
// is not read back as a space.
QString queryItem(const QString &key, const QString &value)
{
    // A version "1.0+5" is sent as "1.0%2B5".
    return key + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
}

// Errors Qt derives from the HTTP status itself; those are reported by their status.
bool isStatusError(QNetworkReply::NetworkError error)
{
    // Two separate ranges of Qt's error enum, for 4xx and 5xx answers; network, TLS and
    // cancellation errors lie outside both.
    return (error >= QNetworkReply::ContentAccessDenied &&
            error <= QNetworkReply::UnknownContentError) ||
           (error >= QNetworkReply::InternalServerError &&
            error <= QNetworkReply::UnknownServerError);
}

// A missing field and one of another type both read as empty, so a latest_version given as a
// number counts as no version.
QString stringField(const QJsonObject &object, const char *key)
{
    const QJsonValue v = object.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString();
}

// A position's value: 0 for a missing part, a part that is not a number or one that does
// not fit in 32 bits.
quint32 partValue(const QStringList &parts, int i)
{
    if (i >= parts.size())
        return 0;
    bool ok = false;
    const quint32 v = parts.at(i).toUInt(&ok);
    return ok ? v : 0;
}

UpdateChecker::Outcome failure(const QString &reason)
{
    UpdateChecker::Outcome o;
    o.kind = UpdateChecker::Outcome::CheckFailed;
    o.reason = reason;
    return o;
}

UpdateChecker::Outcome outcomeOf(UpdateChecker::Outcome::Kind kind)
{
    UpdateChecker::Outcome o;
    o.kind = kind;
    return o;
}

} // namespace

UpdateChecker::UpdateChecker(const QString &configuredUrl, QObject *parent)
    : UpdateChecker(configuredUrl, Options(), parent)
{
}

UpdateChecker::UpdateChecker(const QString &configuredUrl, const Options &options, QObject *parent)
    : QObject(parent), m_options(options), m_configuredUrl(configuredUrl),
      m_network(new QNetworkAccessManager(this))
{
    // Lets the type travel through queued connections by its name.
    qRegisterMetaType<UpdateInfo>("UpdateInfo");
}

UpdateChecker::~UpdateChecker()
{
    if (m_reply) {
        // No outcome from a reply that outlives its checker's signals.
        disconnect(m_reply, nullptr, this, nullptr);
        // abort() emits finished() at once, which is why the connections are cut first:
        // onFinished() must not run on an object being destroyed.
        m_reply->abort();
    }
}

// A request already under way keeps the URL it was started with.
void UpdateChecker::setConfiguredUrl(const QString &configuredUrl)
{
    m_configuredUrl = configuredUrl;
}

QString UpdateChecker::serviceUrl(const QString &configuredUrl)
{
    const QString configured = configuredUrl.trimmed();
    return configured.isEmpty() ? QString::fromLatin1(buildconfig::kUpdateUrl) : configured;
}

// While a reply is pending a further call does nothing: it gets no outcome of its own, and its
// silent value is dropped.
void UpdateChecker::check(bool silent)
{
    if (m_reply)
        return;

    QUrl url(serviceUrl(), QUrl::TolerantMode);
    if (!url.isValid() || url.scheme().isEmpty()) {
        // Delivered from the event loop like every other outcome, so the caller's code after
        // check() runs first.
        QTimer::singleShot(0, this, [this, silent, reason = tr("The update URL is not valid.")] {
            emit checkFailed(reason, silent);
        });
        return;
    }

    // A query already in the configured URL is kept: "channel=beta" becomes "channel=beta&app=..."
    // and so on. It is taken in encoded form because the items added to it are encoded too.
    QString query = url.query(QUrl::FullyEncoded);
    if (!query.isEmpty() && !query.endsWith(QLatin1Char('&')))
        query += QLatin1Char('&');
    query += queryItem(QStringLiteral("app"), kProduct) + QLatin1Char('&') +
             queryItem(QStringLiteral("current"), applicationVersion()) + QLatin1Char('&') +
             queryItem(QStringLiteral("platform"), platformToken()) + QLatin1Char('&') +
             queryItem(QStringLiteral("arch"), QSysInfo::currentCpuArchitecture());
    url.setQuery(query);

    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QStringLiteral("%1/%2").arg(kProduct, applicationVersion()));
    // Follows redirects, but not from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    // The chrono overload exists from Qt 6.7 on. A transfer that stalls this long is aborted and
    // ends in onFinished() with an error.
    request.setTransferTimeout(std::chrono::milliseconds(m_options.timeoutMs));
#else
    request.setTransferTimeout(m_options.timeoutMs);
#endif

    m_silent = silent;
    // Reset for each request, or one oversized answer would make the later ones fail too.
    m_oversized = false;
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::finished, this, &UpdateChecker::onFinished);
    connect(m_reply, &QNetworkReply::downloadProgress, this,
            [this, reply = m_reply](qint64 received, qint64 total) {
                // An unknown total is reported as -1 and passes, so received has to be checked as
                // well. A declared length above the limit ends the transfer before the body is
                // read in.
                if (reply != m_reply ||
                    (received <= kMaxDocumentBytes && total <= kMaxDocumentBytes))
                    return;
                // Set before abort(), which runs onFinished() before it returns.
                m_oversized = true;
                reply->abort(); // ends in onFinished
            });
}

void UpdateChecker::onFinished()
{
    QNetworkReply *reply = m_reply;
    if (!reply || sender() != reply)
        return;
    m_reply = nullptr; // a new check may start from here on
    // Deleted later because this slot runs inside a signal of the reply.
    reply->deleteLater();

    // Copied because a slot of the outcome may call check(), which overwrites m_silent.
    const bool silent = m_silent;
    if (m_oversized) {
        emitOutcome(failure(tr("The update server sent a malformed response.")), silent);
        return;
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QByteArray body = reply->isOpen() ? reply->readAll() : QByteArray(); // closed: aborted
    // Status 0 stands for a reply without any HTTP status, such as a failed connection.
    emitOutcome(evaluate(status.isValid() ? status.toInt() : 0, reply->error(),
                         reply->errorString(), body, applicationVersion()),
                silent);
}

UpdateChecker::Outcome UpdateChecker::evaluate(int httpStatus, QNetworkReply::NetworkError error,
                                               const QString &errorText, const QByteArray &body,
                                               const QString &currentVersion)
{
    // Comes before the error check, since Qt reports a 404 as an error too and it would end as a
    // failure.
    if (httpStatus == 404)
        return outcomeOf(Outcome::NoInformation);
    // A 503 passes on to the next check and is reported by its number. A connection lost after a
    // 200 stops here with Qt's text, so a body cut short is not parsed.
    if (error != QNetworkReply::NoError && !(httpStatus != 0 && isStatusError(error)))
        return failure(errorText);
    if (httpStatus != 0 && httpStatus != 200)
        return failure(tr("The update server returned HTTP %1.").arg(httpStatus));

    Outcome o;
    if (!parseDocument(body, &o.info))
        return failure(tr("The update server sent a malformed response."));
    if (o.info.latestVersion.isEmpty())
        return outcomeOf(Outcome::NoInformation);
    // An equal or older offered version counts as up to date.
    o.kind = compareVersions(o.info.latestVersion, currentVersion) > 0 ? Outcome::UpdateAvailable
                                                                       : Outcome::UpToDate;
    return o;
}

void UpdateChecker::emitOutcome(const Outcome &outcome, bool silent)
{
    switch (outcome.kind) {
    case Outcome::UpdateAvailable:
        emit updateAvailable(outcome.info, silent);
        break;
    case Outcome::UpToDate:
        emit upToDate(silent);
        break;
    case Outcome::NoInformation:
        emit noInformation(silent);
        break;
    case Outcome::CheckFailed:
        emit checkFailed(outcome.reason, silent);
        break;
    }
}

// Returns false when the body is not a JSON object; fields that are missing still give true. With
// a null info the body is only checked.
bool UpdateChecker::parseDocument(const QByteArray &body, UpdateInfo *info)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    if (!info)
        return true;
    const QJsonObject o = doc.object();
    info->latestVersion = stringField(o, "latest_version");
    info->downloadUrl = stringField(o, "download_url");
    info->notes = stringField(o, "notes");
    info->notesUrl = stringField(o, "notes_url");
    info->releaseDate = stringField(o, "release_date");
    info->minSupportedVersion = stringField(o, "min_supported_version");
    // Only a JSON true counts; a missing field, 1 or "true" gives false.
    info->critical = o.value(QLatin1String("critical")) == QJsonValue(true);
    return true;
}

// Compares position by position as numbers, so "1.10" is above "1.9", where a text comparison
// would say the opposite. The shorter version is filled up with zeros: "1.2" equals "1.2.0".
int UpdateChecker::compareVersions(const QString &a, const QString &b)
{
    const QStringList pa = a.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    const QStringList pb = b.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    const int n = qMax(pa.size(), pb.size());
    for (int i = 0; i < n; ++i) {
        const quint32 va = partValue(pa, i);
        const quint32 vb = partValue(pb, i);
        if (va != vb)
            return va < vb ? -1 : 1;
    }
    return 0;
}
