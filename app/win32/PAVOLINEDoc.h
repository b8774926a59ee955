#pragma once
#include <string>

// The application's document: it holds nothing and is never modified, so
// closing never asks to save. A file named on the command line is only
// checked to be readable.
class CPAVOLINEDoc {
public:
    // A new document has nothing to set up, and cannot fail.
    void OnNewDocument() {}
    // Accepts a readable file on a disk and reads nothing from it;
    // otherwise false with the reason in *error.
    bool OnOpenDocument(const std::wstring& path, std::string* error);
};
