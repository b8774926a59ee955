// QUORVANDE for Windows: the clock in a layered window of its own.
#include "app/win32/PAVOLINEApp.h"

#include <shellapi.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    std::vector<std::wstring> args;
    int count = 0;
    if (LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count)) {
        args.assign(argv + 1, argv + count);
        LocalFree(argv);
    }
    CPAVOLINEApp app;
    if (!app.InitInstance(args))
        return 1;
    return app.Run();
}
