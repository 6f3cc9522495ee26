#pragma once
// The windows StartDIZO opens, registered by the libraries that build them.
//
// A correction window is a QDialog made by a factory. StartDIZO finds the
// registration of the run's FormName (exact text: "form24q4" or " FORM24Q4"
// find none and open nothing), does the name's steps before the window is
// made (the state its load reads: FormNo, FromSalaryReturn), calls the
// factory (the window's constructor is its load), sets the window's "Tag"
// property and caption, and shows it modally; StartDIZO returns when it is
// closed. The window reads and writes the run through RevisedState.h.
//
// The names the main program passes come with their steps:
//
//   "FORM24Q4"  FromSalaryReturn = true; Tag "24",  caption " Form No 24Q"
//   "FORM26Q"   FormNo = "26";           Tag "26",  caption " Form No 26Q"
//   "FORM27Q"   FormNo = "27";           Tag "27",  caption " Form No 27Q"
//   "FORM27EQ"  FormNo = "27E";          Tag "27E", caption " Form No 27EQ"
//
// so a window library registers only its factory:
//
//   tds::revised::registerCorrectionWindow(QStringLiteral("FORM24Q4"),
//       [](QWidget* parent) { return std::make_unique<Frm24_Q_NewLatest>(parent); });
//
// Another name is registered with its own opening (tag, caption, and a step
// before the window is made that may decline, e.g. a selection window the
// user cancels).
#include <functional>
#include <memory>
#include <optional>
#include <QDialog>
#include <QString>

namespace tds::revised {

using WindowFactory = std::function<std::unique_ptr<QDialog>(QWidget* parent)>;

struct WindowOpening {
    QString tag;
    QString caption;
    // Runs before the window is made; false opens nothing.
    std::function<bool()> beforeLoad;
    WindowFactory factory;
};

// The window of one of the four names above; replaces an earlier one.
void registerCorrectionWindow(const QString& formName, WindowFactory factory);
// A window under a name of its own.
void registerCorrectionWindow(const QString& formName, WindowOpening opening);
void unregisterCorrectionWindow(const QString& formName);
bool isCorrectionWindowRegistered(const QString& formName);

// The opening registered for the exact name (nothing without a factory).
std::optional<WindowOpening> correctionWindow(const QString& formName);

} // namespace tds::revised
