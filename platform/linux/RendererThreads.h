#pragma once

// Mesa's software renderer (llvmpipe) starts a rasteriser thread for every
// processor and wakes all of them for each frame: for a clock that draws
// twice a second, most of its cost and nearly all of its wake-ups, the
// more the more processors the machine has. The pool is worth its wake-ups
// only where a whole frame on the drawing thread alone would miss a 60 Hz
// frame while a turn or shift draws frame after frame (bench/render_bench
// with LP_NUM_THREADS=0, shadows on: 7.6 ms at 1920 x 1200, 13.3 ms at
// 2560 x 1600, 26.6 ms at 3840 x 2160 here, about 3.2 ns a pixel).
// Mesa takes the count once, as the toolkit first looks at OpenGL.

// Up to this many pixels a frame is rasterised on the drawing thread: at
// most about 13 ms with shadows here, a 60 Hz frame less its present.
inline constexpr long long kRasteriseAloneMaxPixels = 2560LL * 1600LL;

// Whether a frame of `width` x `height` pixels is rasterised on the drawing
// thread alone.
constexpr bool RasterisesAlone(long long width, long long height)
{
    return width * height <= kRasteriseAloneMaxPixels;
}

// Sets the software renderer's rasteriser threads for frames of `width` x
// `height` pixels: none where one thread does (LP_NUM_THREADS=0), else
// Mesa's own choice. Left alone where the user chose the renderer or its
// threads (LP_NUM_THREADS, GALLIUM_DRIVER, LIBGL_ALWAYS_SOFTWARE); no other
// driver reads it. Before the toolkit or a context first looks at OpenGL.
void ChooseRendererThreads(int width, int height);
