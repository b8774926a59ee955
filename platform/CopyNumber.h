#pragma once

#include <memory>
#include <string>

// Which of one user's running copies of the clock this one is: 0 for the
// first, 1 for one started while the first runs, and so on; the lowest
// number no running copy holds. Held until the process ends, however it
// ends (a kill included), so a later copy may take it again.
class CCopyNumber {
public:
    // Copies that store their settings in the same place count: on Linux
    // `settingsFile` (their locks lie in the session's runtime folder, or
    // beside the file where there is none); on Windows the session's
    // copies.
    explicit CCopyNumber(const std::string& settingsFile);
    ~CCopyNumber();
    CCopyNumber(const CCopyNumber&) = delete;
    CCopyNumber& operator=(const CCopyNumber&) = delete;

    int Number() const { return m_number; }

    // Beyond so many, later copies share the last number.
    static constexpr int kCounted = 8;

private:
    struct Held;
    std::unique_ptr<Held> m_held;
    int m_number = 0;
};
