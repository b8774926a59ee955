// The same geometry rows for the Linux program and the Windows one under
// Wine, on the same desktops: they open, shape, move, size, tap and store
// alike, at scales 1 and 2, with a window manager and without.
#include "frame/RoundRectRegion.h"
#include "tests/support/DesktopRow.h"
#include "tests/support/Eventually.h"
#include "tests/support/WinePrefix.h"
#include "tests/support/XDesktop.h"

#include <QRegion>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace {

enum class Program { Linux, Windows };

// One program's clock on one row's desktop, as these rows see it: started
// at the row's scale, its window, and the rectangle it has stored.
class ClockOnDesktop {
public:
    virtual ~ClockOnDesktop() = default;
    ClockOnDesktop(const ClockOnDesktop&) = delete;
    ClockOnDesktop& operator=(const ClockOnDesktop&) = delete;

    XDesktop& Desktop() { return *m_x; }
    virtual bool Ok() const { return m_x->Ok(); }
    // The clock's window once it shows where the window system put it;
    // 0 if it never does.
    virtual unsigned Start() = 0;
    // What it has stored of its rectangle; -1 for each value not stored.
    virtual QRect Stored() = 0;
    QRect WaitForStored(const QRect& expected)
    {
        return Eventually([this] { return Stored(); }, [&](const QRect& r) { return r == expected; });
    }

protected:
    explicit ClockOnDesktop(XDesktop::Options options) : m_x(std::make_unique<XDesktop>(options)) {}
    std::unique_ptr<XDesktop> m_x;
};

class LinuxClock final : public ClockOnDesktop {
public:
    explicit LinuxClock(const DesktopRow& row)
        : ClockOnDesktop({.windowManager = row.windowManager, .wm = row.wm, .qtScale = row.scale})
    {}
    unsigned Start() override { return m_x->StartClock(); }
    QRect Stored() override
    {
        const QString text = m_x->ReadSettings();
        const auto value = [&](const char* name) {
            const QRegularExpression line(QStringLiteral("^%1=(-?[0-9]+)$").arg(name),
                                          QRegularExpression::MultilineOption);
            const auto m = line.match(text);
            return m.hasMatch() ? m.captured(1).toInt() : -1;
        };
        return {value("WndX"), value("WndY"), value("WndWidth"), value("WndHeight")};
    }
};

class WindowsClock final : public ClockOnDesktop {
public:
    explicit WindowsClock(const DesktopRow& row)
        : ClockOnDesktop({.windowManager = row.windowManager, .wm = row.wm, .ownTimers = {"wineserver"}}),
          m_wine(m_x->Display()), m_scale(row.scale == 0 ? 1 : row.scale)
    {}
    bool Ok() const override { return m_x->Ok() && m_wine.Ok(); }
    unsigned Start() override
    {
        if (m_scale != 1)
            m_wine.Run({"reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels", "/t", "REG_DWORD", "/d",
                        QString::number(qRound(96 * m_scale)), "/f"});
        m_wine.LaunchClock();
        const unsigned id = m_x->FindWindow("^QUORVANDE$", 20000);
        if (id == 0)
            return 0;
        // A busy window manager may show it elsewhere first: where Wine
        // and the X server agree.
        const auto agree = [&] {
            const QStringList v =
                m_wine.Run({QStringLiteral(DIALOG_PROBE), "--window", "QUORVANDE"}).trimmed().split(' ');
            return v.size() == 4 && QRect(v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt()) == m_x->WindowRect(id);
        };
        Eventually(agree, [](bool b) { return b; }, 30000);
        return id;
    }
    QRect Stored() override
    {
        const auto value = [&](const char* name) { return static_cast<int>(m_wine.Dword(name).value_or(-1)); };
        return {value("WndX"), value("WndY"), value("WndWidth"), value("WndHeight")};
    }

private:
    WinePrefix m_wine;
    double m_scale;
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
        if (GetParam().program == Program::Linux)
            clock = std::make_unique<LinuxClock>(GetParam().desktop);
        else
            clock = std::make_unique<WindowsClock>(GetParam().desktop);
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
        for (const RegionRow& row :
             RoundRectRows(S(3), S(3), size.width() - S(3), size.height() - S(3), S(20), S(20)))
            rule += QRect(row.x0, row.y, row.x1 - row.x0, 1);
        return rule;
    }

    std::unique_ptr<ClockOnDesktop> clock;
};

TEST_P(BothPrograms, OpenShapeMoveSizeTapAndStoreAlike)
{
    XDesktop& x = clock->Desktop();
    const unsigned id = clock->Start();
    ASSERT_NE(id, 0u);
    const QRect opened(S(30), S(30), S(600), S(300));
    ASSERT_EQ(x.WindowRect(id), opened);
    EXPECT_EQ(clock->Stored(), QRect(-1, -1, -1, -1)) << "stored before anything was chosen";
    const auto shapeIsTheRule = [&](const QRegion& shape) { return shape.xored(ShapeRule(x.WindowRect(id).size())).isEmpty(); };
    EXPECT_TRUE(shapeIsTheRule(Eventually([&] { return x.Shape(id); }, shapeIsTheRule, 3000)));

    // A drag from inside moves it by the pointer's travel, exactly.
    const QPoint inside = opened.topLeft() + QPoint(S(270), S(120));
    x.Drag(inside, inside + QPoint(37, 21));
    const QRect moved = opened.translated(37, 21);
    EXPECT_EQ(x.WaitForRect(id, moved), moved);
    EXPECT_EQ(clock->WaitForStored(moved), moved);

    // From inside the corner it sizes by the travel, and the shape follows.
    const QPoint corner = moved.bottomRight() - QPoint(S(12), S(12));
    x.Drag(corner, corner + QPoint(50, 40));
    const QRect sized(moved.topLeft(), moved.size() + QSize(50, 40));
    EXPECT_EQ(x.WaitForRect(id, sized), sized);
    EXPECT_EQ(clock->WaitForStored(sized), sized);
    EXPECT_TRUE(shapeIsTheRule(Eventually([&] { return x.Shape(id); }, shapeIsTheRule, 3000)))
        << "the shape did not follow the new size";

    // Within the drag threshold (10 pixels at the scale, across and down
    // together) a press moves nothing.
    const QPoint tap = sized.topLeft() + QPoint(S(200), S(100));
    x.MouseMove(tap.x(), tap.y());
    x.MouseDown(1);
    x.MouseMove(tap.x() + S(6), tap.y() + S(3));
    x.MouseUp(1);
    x.Settle();
    EXPECT_EQ(x.WindowRect(id), sized) << "a press within the threshold moved the window";
    EXPECT_EQ(clock->Stored(), sized);
}

INSTANTIATE_TEST_SUITE_P(Desktops, BothPrograms, ::testing::ValuesIn(Rows()), RowName);

} // namespace
