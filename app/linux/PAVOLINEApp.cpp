#include "app/linux/PAVOLINEApp.h"

#include "app/linux/AboutDlg.h"
#include "app/linux/Autostart.h"
#include "app/linux/DisplayLoss.h"
#include "app/linux/IconArt.h"
#include "app/linux/OptionsMenu.h"
#include "app/linux/QtJapanese.h"
#include "app/Resources.h"
#include "app/linux/TerminationSignals.h"
#include "frame/linux/MainFrame.h"
#include "frame/WindowCore.h"
#include "platform/MessageText.h"
#include "settings/linux/PrefDlg.h"
#include "settings/linux/SavingThread.h"
#include "settings/Settings.h"
#include "view/linux/PAVOLINEView.h"

#include <QMenu>
#include <QMessageBox>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

CPAVOLINEApp::CPAVOLINEApp(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(QString::fromLatin1(kAppTitle));
    setOrganizationName(QString::fromLatin1(kCompany));
    setApplicationVersion(QStringLiteral(QUORVANDE_VERSION));
    // The desktop entry, for the window's app id: also when the program
    // file is renamed.
    setDesktopFileName(QStringLiteral("com.utorvel.quorvande"));
    setWindowIcon(ClockIcon());
    UseJapaneseQtTexts(*this);
    KeepNoQtSettings();
    // A tool window does not count as a last window: the frame's closing
    // ends the program explicitly.
    setQuitOnLastWindowClosed(false);
}

CPAVOLINEApp::~CPAVOLINEApp() = default;

bool CPAVOLINEApp::InitInstance(const CommandLine& commandLine)
{
    SetRegistryKey(kCompany);
    // Log-off, shut-down, a closed terminal or Ctrl-C close the window in
    // order, so its place is kept as on Exit; while the start still shows a
    // message box, they close the box, and the start ends as it would.
    auto* endings = new CTerminationSignals(this);
    connect(endings, &CTerminationSignals::Terminate, this, [this] {
        m_terminated = true;
        if (m_frame && !m_starting)
            m_frame->Close();
        else if (QWidget* box = activeModalWidget())
            box->close();
    });
    // Failures at start are told in a message box as well only where
    // someone sees the screen; elsewhere the box would wait for ever.
    const bool seen = PlatformShowsWindowsToAUser(platformName().toStdString());

    if (commandLine.document.empty()) {
        m_doc.OnNewDocument();
    } else if (std::string reason; !m_doc.OnOpenDocument(commandLine.document, &reason)) {
        const std::string name = Quoted(commandLine.document);
        std::fprintf(stderr, "quorvande: cannot open %s: %s\n", name.c_str(), reason.c_str());
        if (seen)
            QMessageBox::critical(nullptr, QString::fromLatin1(kAppTitle),
                                  QStringLiteral("%1\n" TEXT_CANNOT_OPEN ": %2")
                                      .arg(QString::fromUtf8(name), QString::fromLocal8Bit(reason)));
        return false;
    }

    // Where no one sees the screen, a clock without OpenGL is of no use:
    // it ends with its one line.
    auto* view = new CPAVOLINEView;
    view->ShowFailureBox(seen);
    m_frame = std::make_unique<CMainFrame>(view);
    if ((!seen && !view->HasOpenGl()) || m_terminated)
        return false;
    // Made as they are first opened: a clock that shows its first frame
    // sooner and keeps less in memory until then.
    m_frame->SetContextMenus([this](bool extended) {
        std::unique_ptr<QMenu>& menu = extended ? m_extendedMenu : m_menu;
        if (!menu)
            menu.reset(BuildFileMenu(extended));
        return menu.get();
    });
    m_commands.LoadOptions();
    m_frame->GetActiveView()->ShowHours([this] { return m_commands.CurrentOptions().On(Setting::Hour24); });
    connect(m_frame.get(), &CMainFrame::LayerChosen, this, [this](Layer layer) { m_commands.ChooseLayer(layer); });
    connect(this, &CPAVOLINEApp::OptionSaved, this, &CPAVOLINEApp::OnOptionSaved, Qt::QueuedConnection);
    connect(m_frame.get(), &CMainFrame::Closed, this, &QCoreApplication::quit, Qt::QueuedConnection);
    // A session manager asks for a save at checkpoints too, and the session
    // goes on: save, and keep running. At the end of the session it says so
    // separately, and Qt then closes the window (which saves again).
    const auto save = [this] { m_frame->SaveGeometry(); };
    connect(this, &QGuiApplication::commitDataRequest, m_frame.get(), save);
    connect(this, &QGuiApplication::saveStateRequest, m_frame.get(), save);

    m_frame->Show();
    m_starting = false;
    return true;
}

void CPAVOLINEApp::WatchDisplay()
{
    CDisplayLoss::Watch([this] {
        m_frame->StoreChosen();
        FinishSaves();
    });
}

QMenu* CPAVOLINEApp::BuildFileMenu(bool extended)
{
    auto* menu = new QMenu(QString::fromUtf8(kFileMenuTitle));
    if (extended) {
        AddOptions(menu, m_commands);
        menu->addSeparator();
    }
    for (const MenuItem& item : kFileMenu) {
        if (item.command == 0) {
            menu->addSeparator();
            continue;
        }
        const int id = item.command;
        menu->addAction(QString::fromUtf8(item.text), this, [this, id] { m_commands.OnCommand(id); });
    }
    return menu;
}

CWindowCore& CPAVOLINEApp::Window()
{
    return m_frame->Core();
}

void CPAVOLINEApp::Redraw()
{
    m_frame->GetActiveView()->RenderScene();
}

void CPAVOLINEApp::OnResetView()
{
    m_frame->GetActiveView()->ResetCamera();
}

void CPAVOLINEApp::SaveOption(SettingValue value)
{
    // As the window's place is saved: away from the window.
    SaveSettingsLater({value}, [this](bool saved, const std::string& reason) {
        emit OptionSaved(saved, QString::fromStdString(reason)); // from the saving thread: queued
    });
}

void CPAVOLINEApp::OnOptionSaved(bool saved, const QString& reason)
{
    if (saved)
        return;
    m_commands.OnOptionNotSaved();
    TellFailure(SaveFailureText(reason.toStdString()));
}

bool CPAVOLINEApp::StartsAtSignIn() const
{
    return CAutostart::Exists();
}

bool CPAVOLINEApp::SetStartAtSignIn(bool start, std::string* reason)
{
    const char* path = std::getenv("PATH");
    const bool done = start ? CAutostart::Enable(CAutostart::ThisProgram(path != nullptr ? path : ""), reason)
                            : CAutostart::Disable(reason);
    if (!done)
        std::fprintf(stderr, "quorvande: %s\n", reason->c_str());
    return done;
}

void CPAVOLINEApp::TellFailure(const std::string& text)
{
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kAppTitle), QString::fromUtf8(text), QMessageBox::Ok);
    RunModal(box);
}

void CPAVOLINEApp::OnAppAbout()
{
    CAboutDlg dialog(nullptr);
    RunModal(dialog);
}

int CPAVOLINEApp::RunModal(QDialog& dialog)
{
    // Owned by the clock's window: above it, and modal for the program.
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.winId();
    dialog.windowHandle()->setTransientParent(m_frame->Window());
    const int result = dialog.exec();
    // Window managers need not hand the focus back to a tool window when
    // its dialog closes; without it the menu key would reach nothing.
    m_frame->Activate();
    return result;
}

void CPAVOLINEApp::OnAppPreference()
{
    CPrefDlg dialog(nullptr, m_chooser);
    // The new colours show from the view's next frame; the shadow switch
    // with it, the taskbar switch at the next start.
    if (RunModal(dialog) == QDialog::Accepted)
        m_frame->GetActiveView()->ReloadColors();
}

void CPAVOLINEApp::OnAppExit()
{
    m_frame->Close();
}
