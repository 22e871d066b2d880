// The failure report's box on Qt's message box.
#include "CriticalBox.h"

#include "Exception.h"

#include <QMessageBox>

void ShowCriticalBox(const std::string& title, const std::string& message, QWidget* parent)
{
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(title), QString::fromStdString(ReportText(message)),
                    QMessageBox::Ok, parent);
    // A file name in the message is outside input: never interpret it as markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}
