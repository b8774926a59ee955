#pragma once

// Mesa's software renderer (llvmpipe) starts a rasteriser thread for every
// processor and wakes all of them for each frame: for a clock that draws
// twice a second, most of its cost and nearly all of its wake-ups, the
// more the more processors the machine has. A frame of the clock's size
// rasterises faster on the drawing thread alone than the pool takes to
// wake; a screen-sized one, which a turn or shift draws many times a
// second, needs the pool (bench/render_bench, at 600 x 300 and 1920 x 1200).
// Mesa takes the count once, as the toolkit first looks at OpenGL.

// Up to this many pixels a frame is rasterised on the drawing thread: at
// most about 2.5 ms with shadows here (1280 x 720).
inline constexpr long long kRasteriseAloneMaxPixels = 1280LL * 720LL;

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
