/*
 * Gives googletest the row's name for messages and test names.
 */
#include "tests/support/DesktopRow.h"

void PrintTo(const DesktopRow& row, std::ostream* out)
{
    *out << row.name;
}

std::string RowName(const ::testing::TestParamInfo<DesktopRow>& info)
{
    return info.param.name;
}
