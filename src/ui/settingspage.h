#pragma once

#include <QMessageBox>
#include <QVariant>
#include <QWidget>

#include <optional>

class AppSettings;
class QComboBox;
class QGridLayout;
class QVBoxLayout;

// One tab of the settings dialog: builds its own widgets, fills them from a set of settings and
// writes them back. A page reads and writes only the settings it is handed, never the
// process-wide store, so that what it shows comes from one place. GUI thread only; the page owns
// its widgets (Qt parent-child), the dialog owns the page.
class SettingsPage : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsPage(QWidget *parent = nullptr);

    virtual void load(const AppSettings &settings) = 0;
    virtual void store(AppSettings &settings) const = 0;

protected:
    // The page's own column of group boxes; the page ends it with a stretch.
    QVBoxLayout *column() const { return m_column; }

private:
    QVBoxLayout *m_column = nullptr;
};

// Small widget helpers the pages share.
namespace settingspage {

int indexOfData(const QComboBox *combo, const QVariant &value);

// A stored value that is none of the items leaves the box without a current item, so that OK
// keeps the stored value instead of replacing it with whatever happens to be first.
void selectData(QComboBox *combo, const QVariant &value);
void selectDataOrFirst(QComboBox *combo, const QVariant &value);

// The current item's data; nothing while the box shows a stored value none of its items stands
// for, which is then kept.
std::optional<QVariant> currentData(const QComboBox *combo);

// A grid without margins, for a block of rows inside a group.
QGridLayout *bareGrid(QWidget *owner);

// Window-modal and not blocking: the dialog's own event loop goes on, and the box ends with
// its parent.
void showMessage(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                 Qt::TextFormat format = Qt::PlainText);

template <typename T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

} // namespace settingspage
