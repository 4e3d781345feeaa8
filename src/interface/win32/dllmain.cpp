// The DLL's entry function: only the start-up values of the process-wide settings.
#include <windows.h>

#include "state/state.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) velda::reset_process_state();
    return TRUE;
}
