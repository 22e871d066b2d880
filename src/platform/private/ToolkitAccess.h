// The layer's own way to the toolkit objects behind its public classes, whose headers keep them hidden.
#pragma once

#include <chrono>

class FormPort;
class FormWindow;
class QAction;
class QMenuBar;
class TApplication;
class TCustomForm;
class TMainMenu;
class TMenuItem;

// Each public class names this one its friend; each accessor lives beside the class it opens.
class ToolkitAccess {
public:
    static FormWindow& Window(const TCustomForm& form);
    static QAction& Action(const TMenuItem& item);
    // Shows the menu's items in the bar; items added later appear there too.
    static void AttachMenu(TMainMenu& menu, QMenuBar& bar);
    // Every form tells the application of its window while it lives.
    static void AddWindow(TApplication& application, const TCustomForm& form, FormPort& window);
    static void RemoveWindow(TApplication& application, const FormPort& window);
    // The pump reads this clock instead of steady_clock's: a test's, which the test moves on itself.
    static void SetPumpClock(TApplication& application, std::chrono::steady_clock::time_point (*now)());
};
