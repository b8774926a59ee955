// The same geometry rows for the Linux program and the Windows one under
// Wine, on the same desktops: they open, shape, move, size, tap and store
// alike, at scales 1 and 2, with a window manager and without.
#include "frame/RoundRectRegion.h"
#include "tests/support/ClockOnDesktop.h"
#include "tests/support/DesktopRow.h"
#include "tests/support/Eventually.h"
#include "tests/support/WinePrefix.h"
#include "tests/support/XDesktop.h"

#include <QRegion>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

enum class Program { Linux, Windows };

// The Windows program under Wine on an X11 desktop, started at the row's
// scale (the display's DPI).
class WindowsClock final : public ClockOnDesktop {
public:
    WindowsClock(XDesktop::Options options, double scale)
        : m_x(WithWine(std::move(options))), m_wine(m_x.Display()), m_scale(scale)
    {}
    XDesktop& Desktop() { return m_x; }
    bool Ok() const override { return m_x.Ok() && m_wine.Ok(); }
    bool Start(const QStringList& args) override
    {
        if (m_scale != 1)
            m_wine.Run({"reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t", "REG_DWORD", "/d",
                        QString::number(qRound(96 * m_scale)), "/f"});
        m_wine.LaunchClock(args);
        m_id = m_x.FindWindow("^QUORVANDE$", 20000);
        if (m_id == 0)
            return false;
        // A busy window manager may show it elsewhere first: where Wine
        // and the X server agree.
        const auto agree = [&] {
            const QStringList v =
                m_wine.Run({QStringLiteral(DIALOG_PROBE), "--window", "QUORVANDE"}).trimmed().split(' ');
            return v.size() == 4 && QRect(v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt()) == Window();
        };
        return Eventually(
            agree, [](bool b) { return b; }, 30000);
    }
    QRect Window() override { return m_id != 0 ? m_x.WindowRect(m_id) : QRect(); }
    void DragThrough(const std::vector<QPoint>& path) override { m_x.DragThrough(path); }
    QImage Picture() override { return m_x.Screenshot(); }
    bool Settle(std::source_location where) override { return m_x.Settle(DesktopProcesses::kSettleMs, where); }
    QRect Stored() override
    {
        const auto value = [&](const char* name) { return static_cast<int>(m_wine.Dword(name).value_or(-1)); };
        return {value("WndX"), value("WndY"), value("WndWidth"), value("WndHeight")};
    }
    int End(int /*signal*/) override
    {
        m_x.Run("xdotool", {"search", "--name", "^QUORVANDE$", "windowclose"});
        return m_wine.WaitClockExit();
    }

private:
    static XDesktop::Options WithWine(XDesktop::Options options)
    {
        options.ownTimers << WinePrefix::kOwnTimer;
        return options;
    }

    XDesktop m_x;
    WinePrefix m_wine;
    double m_scale;
    unsigned m_id = 0;
};

struct Row {
    Program program;
    DesktopRow desktop;
};

void PrintTo(const Row& row, std::ostream* out)
{
    *out << (row.program == Program::Linux ? "Linux" : "Windows") << row.desktop.name;
}

std::string RowName(const ::testing::TestParamInfo<Row>& info)
{
    return std::string(info.param.program == Program::Linux ? "Linux" : "Windows") + info.param.desktop.name;
}

const DesktopRow kDesktops[] = {
    {.name = "Openbox"},
    {.name = "OpenboxScale2", .scale = 2},
    {.name = "BareX", .windowManager = false},
    {.name = "BareXScale2", .scale = 2, .windowManager = false},
};

std::vector<Row> Rows()
{
    std::vector<Row> rows;
    for (const Program program : {Program::Linux, Program::Windows})
        for (const DesktopRow& desktop : kDesktops)
            rows.push_back({program, desktop});
    return rows;
}

class BothPrograms : public ::testing::TestWithParam<Row> {
protected:
    void SetUp() override
    {
        ::setenv("TZ", "UTC", 1);
        const DesktopRow& d = GetParam().desktop;
        if (GetParam().program == Program::Linux) {
            auto onLinux = std::make_unique<X11Clock>(
                XDesktop::Options{.windowManager = d.windowManager, .wm = d.wm, .qtScale = d.scale});
            x = &onLinux->Desktop();
            clock = std::move(onLinux);
        } else {
            auto windows = std::make_unique<WindowsClock>(
                XDesktop::Options{.windowManager = d.windowManager, .wm = d.wm}, d.scale == 0 ? 1 : d.scale);
            x = &windows->Desktop();
            clock = std::move(windows);
        }
        ASSERT_TRUE(clock->Ok());
    }
    int S(int length) const
    {
        const double scale = GetParam().desktop.scale == 0 ? 1 : GetParam().desktop.scale;
        return qRound(length * scale);
    }
    // The window less 3 pixels with its corners rounded by 20 x 20 quarter
    // ellipses, each length at the display's scale, in screen pixels.
    QRegion ShapeRule(QSize size) const
    {
        QRegion rule;
        for (const RegionRow& row : RoundRectRows(S(3), S(3), size.width() - S(3), size.height() - S(3), S(20), S(20)))
            rule += QRect(row.x0, row.y, row.x1 - row.x0, 1);
        return rule;
    }

    std::unique_ptr<ClockOnDesktop> clock;
    XDesktop* x = nullptr; // for what only an X server shows: the shape
};

TEST_P(BothPrograms, OpenShapeMoveSizeTapAndStoreAlike)
{
    ASSERT_TRUE(clock->Start());
    const QRect opened(S(30), S(30), S(600), S(300));
    ASSERT_EQ(clock->Window(), opened);
    EXPECT_EQ(clock->Stored(), QRect(-1, -1, -1, -1)) << "stored before anything was chosen";
    const unsigned id = x->FindWindow("^QUORVANDE$");
    const auto shapeIsTheRule = [&](const QRegion& shape) {
        return shape.xored(ShapeRule(clock->Window().size())).isEmpty();
    };
    EXPECT_TRUE(shapeIsTheRule(Eventually([&] { return x->Shape(id); }, shapeIsTheRule, 3000)));

    // A drag from inside moves it by the pointer's travel, exactly.
    const QPoint inside = opened.topLeft() + QPoint(S(270), S(120));
    clock->Drag(inside, inside + QPoint(37, 21));
    const QRect moved = opened.translated(37, 21);
    EXPECT_EQ(clock->WaitForWindow([&](const QRect& r) { return r == moved; }), moved);
    EXPECT_EQ(clock->WaitForStored([&](const QRect& r) { return r == moved; }), moved);

    // From inside the corner it sizes by the travel, and the shape follows.
    const QPoint corner = moved.bottomRight() - QPoint(S(12), S(12));
    clock->Drag(corner, corner + QPoint(50, 40));
    const QRect sized(moved.topLeft(), moved.size() + QSize(50, 40));
    EXPECT_EQ(clock->WaitForWindow([&](const QRect& r) { return r == sized; }), sized);
    EXPECT_EQ(clock->WaitForStored([&](const QRect& r) { return r == sized; }), sized);
    EXPECT_TRUE(shapeIsTheRule(Eventually([&] { return x->Shape(id); }, shapeIsTheRule, 3000)))
        << "the shape did not follow the new size";

    // Within the drag threshold (10 pixels at the scale, across and down
    // together) a press moves nothing.
    const QPoint tap = sized.topLeft() + QPoint(S(200), S(100));
    clock->Drag(tap, tap + QPoint(S(6), S(3)));
    clock->Settle();
    EXPECT_EQ(clock->Window(), sized) << "a press within the threshold moved the window";
    EXPECT_EQ(clock->Stored(), sized);
}

INSTANTIATE_TEST_SUITE_P(Desktops, BothPrograms, ::testing::ValuesIn(Rows()), RowName);

} // namespace
