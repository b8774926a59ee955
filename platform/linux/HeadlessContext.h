#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A legacy (compatibility-profile) OpenGL context with an off-screen colour
// and depth buffer of a given size, made through Mesa's EGL surfaceless
// platform: it needs no display server. Used for snapshots, pixel tests
// and the view's frames on Wayland.
class CHeadlessContext {
public:
    CHeadlessContext() = default;
    ~CHeadlessContext();
    CHeadlessContext(const CHeadlessContext&) = delete;
    CHeadlessContext& operator=(const CHeadlessContext&) = delete;

    // Creates the context and makes it current. On failure returns false and
    // puts a one-line reason into *error.
    bool Create(int width, int height, std::string* error);

    // A colour and depth buffer of another size for the same context, made
    // current; what the old one held is gone. False, with a reason, where
    // none can be made (the old one stays).
    bool Resize(int width, int height, std::string* error);

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // The colour buffer as top-down rows of RGB bytes (width * height * 3).
    std::vector<std::uint8_t> ReadRgb() const;

private:
    void* m_display = nullptr;
    void* m_surface = nullptr;
    void* m_context = nullptr;
    void* m_config = nullptr;
    int m_width = 0;
    int m_height = 0;
};
