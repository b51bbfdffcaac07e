// Leaks on purpose, the way a leak of ours would happen, for tst_sanitizers:
//   leakcanary loop     from a slot the event loop runs
//   leakcanary thread   from a thread of its own
#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <memory>

namespace {

// Keeps the compiler from leaving the allocation out.
int *volatile g_last = nullptr;

// Not inlined, so that the report names it.
__attribute__((noinline)) void leakFromCanary()
{
    g_last = new int[16];
    g_last = nullptr;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 2)
        return 2;
    if (args.at(1) == QLatin1String("loop")) {
        QTimer::singleShot(0, &app, [] {
            leakFromCanary();
            QCoreApplication::quit();
        });
        return app.exec();
    }
    if (args.at(1) == QLatin1String("thread")) {
        std::unique_ptr<QThread> thread(QThread::create(leakFromCanary));
        thread->start();
        return thread->wait(10000) ? 0 : 3;
    }
    return 2;
}
