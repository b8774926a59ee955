/*
 * Turns RasterisesAlone's verdict into an environment setting that Mesa picks up later.
 */
#include "platform/linux/RendererThreads.h"

#include <cstdlib>
#include <initializer_list>

void ChooseRendererThreads(int width, int height)
{
    for (const char* chosen : {"LP_NUM_THREADS", "GALLIUM_DRIVER", "LIBGL_ALWAYS_SOFTWARE"}) {
        // A variable set to nothing counts as chosen too.
        if (std::getenv(chosen) != nullptr)
            return;
    }
    if (RasterisesAlone(width, height))
        ::setenv("LP_NUM_THREADS", "0", 1);
}
