/* Another program that talks to the launcher's placeholder window, as any program that
   sends to all windows does: waits up to a minute for a top-level window named
   TovirDummy, sends it WM_NULL with SendMessageTimeout (SMTO_ABORTIFHUNG, 1000 ms) and
   prints "answered" or "no answer". Status 2 when no such window came. */
#include <stdio.h>
#include <windows.h>

/* By its name, or, where Wine's EDIT control keeps the name to itself, as the only
   zero-sized top-level EDIT tool window. */
static HWND placeholderWindow(void) {
    HWND named = FindWindowW(NULL, L"TovirDummy");
    if (named) return named;
    for (HWND window = FindWindowExW(NULL, NULL, L"EDIT", NULL); window;
         window = FindWindowExW(NULL, window, L"EDIT", NULL)) {
        RECT frame;
        if ((GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) && GetWindowRect(window, &frame) &&
            frame.right == frame.left && frame.bottom == frame.top)
            return window;
    }
    return NULL;
}

int main(void) {
    HWND window = NULL;
    for (int i = 0; i < 6000 && !window; ++i) {
        window = placeholderWindow();
        if (!window) Sleep(10);
    }
    if (!window) return 2;
    DWORD_PTR result = 0;
    const LRESULT answered = SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &result);
    puts(answered ? "answered" : "no answer");
    return 0;
}
