/*
 * Gives the settings pages their common column layout and the helpers for combo boxes and message
 * boxes. The combo helpers treat item data as the value and index -1 as "stored value not listed":
 * selectData() produces that state and currentData() reports it as nullopt, so a page can skip the
 * write.
 */
#include "ui/settingspage.h"

#include <QComboBox>
#include <QGridLayout>
#include <QVBoxLayout>

SettingsPage::SettingsPage(QWidget *parent) : QWidget(parent)
{
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(12, 12, 12, 12);
    m_column->setSpacing(10);
}

namespace settingspage {

int indexOfData(const QComboBox *combo, const QVariant &value)
{
    // Compares the data, not the visible text; with duplicates the first item wins.
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemData(i) == value)
            return i;
    }
    return -1;
}

void selectData(QComboBox *combo, const QVariant &value)
{
    combo->setCurrentIndex(indexOfData(combo, value));
}

void selectDataOrFirst(QComboBox *combo, const QVariant &value)
{
    const int index = indexOfData(combo, value);
    combo->setCurrentIndex(index >= 0 ? index : 0);
}

std::optional<QVariant> currentData(const QComboBox *combo)
{
    // Tested by index, as an item without data would also give an invalid QVariant.
    if (combo->currentIndex() < 0)
        return std::nullopt;
    return combo->currentData();
}

QGridLayout *bareGrid(QWidget *owner)
{
    auto *grid = new QGridLayout(owner);
    grid->setContentsMargins(0, 0, 0, 0);
    return grid;
}

void showMessage(QWidget *parent, QMessageBox::Icon icon, const QString &title, const QString &text,
                 Qt::TextFormat format)
{
    // On the heap because open() returns at once; WA_DeleteOnClose frees the box when it is
    // dismissed.
    auto *box = new QMessageBox(icon, title, text, QMessageBox::Ok, parent);
    box->setTextFormat(format);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace settingspage
