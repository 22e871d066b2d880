// The wait for an open menu on Qt: Qt's menus pop up and return, so the wait runs an event loop of its own.
#include "MenuLoop.h"

#include "Dispatch.h"

#include <QApplication>
#include <QEventLoop>
#include <QMenu>

namespace {

QMenu* OpenMenu()
{
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

class OpenMenuLoop {
public:
    void Run()
    {
        if (FollowOpenMenu())
            loop_.exec();
    }

private:
    // Whether a menu is open now; if so, the loop looks again once it has closed. The look waits for the
    // queue: moving along the bar closes one drop-down just before it opens the next.
    bool FollowOpenMenu()
    {
        QMenu* menu = OpenMenu();
        if (menu == nullptr)
            return false;
        QObject::connect(menu, &QMenu::aboutToHide, &loop_, [this] { LookAgain(); },
                         Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
        return true;
    }

    void LookAgain()
    {
        // A failure to follow the next menu is reported, and the loop ends: it would never hear that
        // menu close.
        bool open = false;
        Dispatch([&] { open = FollowOpenMenu(); });
        if (!open)
            loop_.quit();
    }

    QEventLoop loop_;
};

} // namespace

void WaitWhileMenuOpen()
{
    // The animation asks at every frame: the loop, a toolkit object, is made only when a menu is open.
    if (OpenMenu() != nullptr)
        OpenMenuLoop().Run();
}
