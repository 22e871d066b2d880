// The wait for an open menu on Qt: Qt's menus pop up and return, so the wait runs an event loop of its own.
#include "MenuLoop.h"

#include <QApplication>
#include <QEventLoop>
#include <QMenu>

namespace {

class OpenMenuLoop {
public:
    void Run()
    {
        if (FollowOpenMenu())
            loop_.exec();
    }

private:
    // Whether a menu is open now; if so, its closing makes the loop look again.
    bool FollowOpenMenu()
    {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return false;
        QObject::connect(
            menu, &QMenu::aboutToHide, &loop_,
            [this] {
                // Moving along the bar closes one drop-down just before it opens the next: look once
                // that has happened.
                QMetaObject::invokeMethod(
                    &loop_, [this] { if (!FollowOpenMenu()) loop_.quit(); }, Qt::QueuedConnection);
            },
            Qt::SingleShotConnection);
        return true;
    }

    QEventLoop loop_;
};

} // namespace

void WaitWhileMenuOpen()
{
    OpenMenuLoop().Run();
}
