#pragma once

#include <QPoint>
#include <QRect>
#include <QTimer>
#include <QWidget>

class CPAVOLINEView;
class QMenu;

// The program's one top-level window: captionless, translucent, with
// rounded corners, off the taskbar unless asked, moved by dragging anywhere
// and sized from its bottom-right corner; it reopens where it was closed.
class CMainFrame : public QWidget {
    Q_OBJECT
public:
    // Creates the window hidden, at the stored place, with the view inside.
    explicit CMainFrame(CPAVOLINEView* view);

    CPAVOLINEView* GetActiveView() const { return m_view; }
    // The menu shown on a right click (the application's File pop-up).
    void SetContextMenu(QMenu* menu) { m_menu = menu; }
    void OnContextMenu(QPoint global);

signals:
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void PreCreateWindow();
    void UpdateWindowRegion();
    void KeepOffTaskbar();
    void OnDestroy();
    QRect RealGeometry() const;
    void OnPassedPress(QPoint global);
    void OnPassedMove(QPoint global);

    CPAVOLINEView* m_view;
    QMenu* m_menu = nullptr;
    bool m_bToolWindow = true;
    bool m_bDestroyed = false;
    QTimer m_afterMap; // runs once the window shown is mapped

    // Moving or sizing by ourselves, where no window manager does it.
    enum class Drag { None, Move, Size };
    Drag m_drag = Drag::None;
    QPoint m_dragStart;
    QRect m_dragGeometry;
};
