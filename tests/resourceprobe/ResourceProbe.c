/* Prints what Windows itself reads of an executable's resources, for the packing tests:
   the version numbers and strings (GetFileVersionInfoW, VerQueryValueW) and the icons
   (ExtractIconExW), with the size and centre colour of the large and small icon. */
#include <windows.h>
#include <shellapi.h>
#include <stdio.h>
#include <stdlib.h>

static void printUtf8(const wchar_t* text) {
    char buffer[1024];
    int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, buffer, sizeof buffer, NULL, NULL);
    if (length > 0) fputs(buffer, stdout);
}

static void printIcon(const char* which, HICON icon) {
    ICONINFO info;
    BITMAP bitmap;
    if (!icon || !GetIconInfo(icon, &info) || !GetObjectW(info.hbmColor, sizeof bitmap, &bitmap)) {
        printf("%s none\n", which);
        return;
    }
    BITMAPINFO format;
    ZeroMemory(&format, sizeof format);
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = bitmap.bmWidth;
    format.bmiHeader.biHeight = -bitmap.bmHeight;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    DWORD* pixels = malloc((size_t)bitmap.bmWidth * bitmap.bmHeight * 4);
    HDC screen = GetDC(NULL);
    GetDIBits(screen, info.hbmColor, 0, bitmap.bmHeight, pixels, &format, DIB_RGB_COLORS);
    ReleaseDC(NULL, screen);
    DWORD centre = pixels[(bitmap.bmHeight / 2) * bitmap.bmWidth + bitmap.bmWidth / 2];
    printf("%s %ldx%ld %06lx\n", which, bitmap.bmWidth, bitmap.bmHeight, (unsigned long)(centre & 0xFFFFFF));
    free(pixels);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
}

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        fputs("usage: resourceprobe <executable>\n", stderr);
        return 2;
    }
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeW(argv[1], &handle);
    void* data = size ? malloc(size) : NULL;
    if (data && GetFileVersionInfoW(argv[1], 0, size, data)) {
        VS_FIXEDFILEINFO* fixed = NULL;
        UINT length = 0;
        if (VerQueryValueW(data, L"\\", (void**)&fixed, &length) && fixed)
            printf("fixed %u.%u.%u.%u %u.%u.%u.%u\n", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                   HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS), HIWORD(fixed->dwProductVersionMS),
                   LOWORD(fixed->dwProductVersionMS), HIWORD(fixed->dwProductVersionLS), LOWORD(fixed->dwProductVersionLS));
        static const wchar_t* names[] = {L"ProductName", L"FileDescription", L"CompanyName",
                                         L"LegalCopyright", L"FileVersion", L"ProductVersion"};
        for (size_t i = 0; i < sizeof names / sizeof names[0]; ++i) {
            wchar_t query[128];
            wchar_t* value = NULL;
            swprintf(query, 128, L"\\StringFileInfo\\040904B0\\%ls", names[i]);
            printUtf8(names[i]);
            fputs("=", stdout);
            if (VerQueryValueW(data, query, (void**)&value, &length) && value) printUtf8(value);
            fputs("\n", stdout);
        }
    } else {
        puts("no version information");
    }
    free(data);
    printf("icons %u\n", ExtractIconExW(argv[1], -1, NULL, NULL, 0));
    HICON large = NULL, small = NULL;
    ExtractIconExW(argv[1], 0, &large, &small, 1);
    printIcon("large", large);
    printIcon("small", small);
    return 0;
}
