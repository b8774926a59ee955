// The settings store on Windows: the user's registry key, read and written
// through the real registry (a Wine prefix's, under test).
#include "settings/Settings.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// A company key of the test's own, removed before and after.
class RegistryStore : public ::testing::Test {
protected:
    static constexpr const wchar_t* kCompanyKey = L"Software\\uTorvelTest";
    static constexpr const wchar_t* kSectionKey = L"Software\\uTorvelTest\\QUORVANDE\\UserDefault";

    void SetUp() override
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, kCompanyKey);
        SetRegistryKey("uTorvelTest");
    }
    void TearDown() override { RegDeleteTreeW(HKEY_CURRENT_USER, kCompanyKey); }

    static void Put(const wchar_t* name, DWORD type, const void* data, DWORD size)
    {
        ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kSectionKey, name, type, data, size), ERROR_SUCCESS);
    }
};

TEST_F(RegistryStore, NothingStoredReadsAsTheDefaults)
{
    for (const SettingDef& def : kSettings) {
        EXPECT_EQ(ReadStoredSetting(def.setting), std::nullopt) << def.name;
        EXPECT_EQ(ReadSetting(def.setting), def.defaultValue) << def.name;
    }
}

TEST_F(RegistryStore, SavesFourByteDwordsThatReadBackSigned)
{
    ASSERT_TRUE(SaveSettings({{Setting::WndX, -100}, {Setting::WndY, INT_MIN}, {Setting::ColorLC, 0x00324032}}));
    EXPECT_EQ(ReadSetting(Setting::WndX), -100);
    EXPECT_EQ(ReadSetting(Setting::WndY), INT_MIN);
    EXPECT_EQ(ReadSetting(Setting::ColorLC), 0x00324032);

    DWORD type = 0, value = 0, size = sizeof value;
    ASSERT_EQ(RegGetValueW(HKEY_CURRENT_USER, kSectionKey, L"WndX", RRF_RT_ANY, &type, &value, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(value, 0xFFFFFF9Cu);
    EXPECT_EQ(SettingsFileName(), "HKEY_CURRENT_USER\\Software\\uTorvelTest\\QUORVANDE\\UserDefault");
}

// A value that is not a 4-byte REG_DWORD is not the program's, whatever its
// length: the default applies, and a save replaces it. Four bytes of
// another type would read as a number were the type not looked at.
TEST_F(RegistryStore, AValueOfAnotherTypeReadsAsTheDefault)
{
    struct Row {
        const char* what;
        DWORD type;
        std::vector<BYTE> bytes;
    };
    const Row rows[] = {
        {"text", REG_SZ, {'7', 0, '0', 0, '0', 0, 0, 0}},
        {"text of four bytes with its end", REG_SZ, {'1', 0, 0, 0}},
        {"expandable text of four bytes", REG_EXPAND_SZ, {'7', 0, 0, 0}},
        {"an empty list of texts", REG_MULTI_SZ, {0, 0, 0, 0}},
        {"eight bytes", REG_QWORD, {0xBC, 0x02, 0, 0, 0, 0, 0, 0}},
        {"two bytes", REG_BINARY, {1, 2}},
        {"four bytes", REG_BINARY, {0xBC, 0x02, 0, 0}},
        {"a big-endian double word", REG_DWORD_BIG_ENDIAN, {0, 0, 0x02, 0xBC}},
        {"a double word of two bytes", REG_DWORD, {1, 2}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Put(L"WndWidth", r.type, r.bytes.data(), static_cast<DWORD>(r.bytes.size()));
        EXPECT_EQ(ReadStoredSetting(Setting::WndWidth), std::nullopt);
        EXPECT_EQ(ReadSetting(Setting::WndWidth), 600);
    }

    ASSERT_TRUE(SaveSettings({{Setting::WndWidth, 640}}));
    EXPECT_EQ(ReadSetting(Setting::WndWidth), 640);
}

TEST_F(RegistryStore, AKeyThatCannotBeMadeFailsTheSaveWithTheReason)
{
    // A key name beyond the registry's 255 characters cannot be created.
    SetRegistryKey(std::string(300, 'x').c_str());
    std::string reason;
    EXPECT_FALSE(SaveSettings({{Setting::Shadow, 1}}, &reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(ReadSetting(Setting::Shadow), 0);
}

} // namespace
