#include "platform/CopyNumber.h"

#include <windows.h>

struct CCopyNumber::Held {
    HANDLE mutex;
};

CCopyNumber::CCopyNumber(const std::string& /*settingsFile*/)
{
    // A named mutex of the session, which the system closes with the
    // process however it ends.
    for (int n = 0; n < kCounted; ++n) {
        const std::wstring name = L"Local\\QUORVANDE.copy-" + std::to_wstring(n);
        HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
        if (mutex != nullptr && GetLastError() == ERROR_ALREADY_EXISTS) {
            CloseHandle(mutex);
            continue;
        }
        if (mutex != nullptr)
            m_held = std::make_unique<Held>(Held{mutex});
        m_number = n;
        return;
    }
    m_number = kCounted;
}

CCopyNumber::~CCopyNumber()
{
    if (m_held)
        CloseHandle(m_held->mutex);
}
