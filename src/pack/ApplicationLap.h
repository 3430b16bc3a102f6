#pragma once
// The .lap file of a packed application, and the Linux menu entry that starts it.
#include <string>
#include <vector>

struct LapContent {
    std::wstring madeFrom;   // the jar or folder's file name, for the comment
    std::wstring mainJar;    // relative to the application folder; empty: mainClass with the lib/ jars
    std::wstring mainClass;
    std::wstring minJava, maxJava, maxHeap, maxHeapPercent, splash, downloadUrl;
    bool startupArchive = false;
};

// The file's bytes: UTF-8, lines ending in CR LF for Windows and LF for Linux, with the
// byte-order mark that tells the Windows launcher UTF-8 where a character is not ASCII.
std::string applicationLap(const LapContent& lap, const std::wstring& name, bool windows);

struct DesktopContent {
    std::wstring name, comment;   // the menu's words
    std::wstring executable;      // the launcher's installed path
    std::wstring icon;            // the icon's installed path; empty: none
    bool terminal = false;
};

// A freedesktop.org .desktop file, UTF-8.
std::string desktopEntry(const DesktopContent& entry);
