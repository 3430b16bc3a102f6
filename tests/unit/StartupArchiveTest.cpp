#include <gtest/gtest.h>

#include "common/Hash64.h"
#include "launch/StartupArchive.h"
#include "launch/StartupArchiveCache.h"
#include "platform/CacheFiles.h"
#include "platform/Environment.h"
#include "platform/Paths.h"
#include "settings/ConfigurationFileName.h"
#include "TempDir.h"

namespace {

std::uint64_t hashInPieces(const std::string& text, std::size_t piece) {
    Hash64 hash;
    for (std::size_t at = 0; at < text.size(); at += piece) hash.add(text.substr(at, piece));
    return hash.value();
}

TEST(Hash64, GivesTheXxh64ValuesWhateverThePieces) {
    EXPECT_EQ(hash64(""), 0xef46db3751d8e999ULL);
    EXPECT_EQ(hash64("abc"), 0x44bc2cf5ad770999ULL);
    const std::string long_ = "Nobody inspects the spammish repetition";
    EXPECT_EQ(hash64(long_), 0xfbcea83c8a378bf1ULL);
    const std::string big(1000, 'x');
    for (std::size_t piece : {1, 7, 31, 32, 33, 500}) {
        EXPECT_EQ(hashInPieces(long_, piece), hash64(long_)) << piece;
        EXPECT_EQ(hashInPieces(big, piece), hash64(big)) << piece;
    }
    EXPECT_EQ(hex64(0xef46db3751d8e999ULL), L"ef46db3751d8e999");
}

TEST(StartupArchive, KindFollowsTheJavaFeatureVersion) {
    EXPECT_EQ(archiveKindFor(8), ArchiveKind::none);
    EXPECT_EQ(archiveKindFor(12), ArchiveKind::none);
    EXPECT_EQ(archiveKindFor(13), ArchiveKind::classData);
    EXPECT_EQ(archiveKindFor(23), ArchiveKind::classData);
    EXPECT_EQ(archiveKindFor(24), ArchiveKind::linkedClasses);
    EXPECT_EQ(archiveKindFor(25), ArchiveKind::linkedClasses);
}

ArchiveKey sampleKey() {
    ArchiveKey key;
    key.kind = ArchiveKind::classData;
    key.jvmHome = L"/usr/lib/jvm/java-17";
    key.releaseHash = 1;
    key.librarySize = 22000000;
    key.libraryModified = 1700000000;
    key.options = {L"-Djava.class.path=/app/lib/a.jar", L"-Dsun.java.command=app.Main one", L"-Dprocess.id=77"};
    key.jars = {{L"/app/lib/a.jar", true, 1000, 1700000001, 0xabc}};
    return key;
}

TEST(StartupArchive, TheNameIgnoresJarFactsAndWhatChangesEveryRun) {
    const ArchiveKey key = sampleKey();
    ArchiveKey otherJar = key, otherRun = key, otherOptions = key, otherJvm = key;
    otherJar.jars[0].contentHash = 0xdef;
    otherJar.jars[0].size = 2000;
    otherRun.options[1] = L"-Dsun.java.command=app.Main two";
    otherRun.options[2] = L"-Dprocess.id=78";
    otherOptions.options.push_back(L"-Xmx64m");
    otherJvm.libraryModified += 1;
    EXPECT_EQ(archiveBaseName(otherJar), archiveBaseName(key));
    EXPECT_EQ(keyRecord(otherRun), keyRecord(key));
    EXPECT_NE(archiveBaseName(otherOptions), archiveBaseName(key));
    EXPECT_NE(archiveBaseName(otherJvm), archiveBaseName(key));
}

// Each way a recorded archive goes wrong, with the reason the launcher gives.
TEST(StartupArchive, StaleReasonNamesWhatChanged) {
    const ArchiveKey key = sampleKey();
    const std::string current = keyRecord(key);
    const std::string recorded = current + archiveLine(500, 0x1234);
    ArchiveKey sameSizeAndTime = key, touched = key, otherBuild = key, otherOptions = key, moreJars = key;
    sameSizeAndTime.jars[0].contentHash = 0xdef;
    touched.jars[0].modified += 1;
    otherBuild.releaseHash = 2;
    otherOptions.options.push_back(L"-Xmx64m");
    moreJars.jars.push_back({L"/app/lib/b.jar", true, 1, 1, 1});
    struct Case {
        std::string recorded;
        std::string current;
        bool exists;
        std::uint64_t size, hash;
        std::wstring why;
    } cases[] = {
        {recorded, current, true, 500, 0x1234, L""},
        {recorded, current, true, 499, 0x1234, L"its size is not the size recorded when it was made"},
        {recorded, current, true, 500, 0x1235, L"its content is not the content recorded when it was made"},
        {recorded, current, false, 0, 0, L"the archive is missing"},
        {recorded, keyRecord(sameSizeAndTime), true, 500, 0x1234,
         L"the jar /app/lib/a.jar has other content with the same size and time"},
        {recorded, keyRecord(touched), true, 500, 0x1234, L"the jar /app/lib/a.jar changed"},
        {recorded, keyRecord(otherBuild), true, 500, 0x1234, L"it was made by another JVM build"},
        {recorded, keyRecord(otherOptions), true, 500, 0x1234, L"the JVM options changed"},
        {recorded, keyRecord(moreJars), true, 500, 0x1234, L"the class path changed"},
        {current, current, true, 500, 0x1234, L"its record is not one this launcher wrote"},
        {"", current, true, 500, 0x1234, L"its record is not one this launcher wrote"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(staleReason(c.recorded, c.current, c.exists, c.size, c.hash), c.why) << c.recorded;
}

TEST(StartupArchive, AFileIsHashedAgainOnlyWhenTheFileSystemSaysItChanged) {
    const SeenFile seen{1000, 1700000001, 4242, 1700000002, 0xabcdef0123456789ULL};
    const std::string record = keyRecord(sampleKey()) + seenLine(L"/app/lib/a.jar", seen) + archiveLine(500, 0x1234);
    const SeenFiles recorded(record);
    std::uint64_t hash = 0;
    ASSERT_TRUE(recorded.hashOf(L"/app/lib/a.jar", seen, hash));
    EXPECT_EQ(hash, 0xabcdef0123456789ULL);
    SeenFile bigger = seen, written = seen, replaced = seen, changed = seen;
    bigger.size += 1;
    written.modified += 1;
    replaced.identity += 1;
    changed.changed += 1;
    for (const SeenFile& other : {bigger, written, replaced, changed})
        EXPECT_FALSE(recorded.hashOf(L"/app/lib/a.jar", other, hash));
    EXPECT_FALSE(recorded.hashOf(L"/app/lib/a.jar.old", seen, hash));
    // The "seen" lines are no part of the key.
    EXPECT_EQ(staleReason(record, keyRecord(sampleKey()), true, 500, 0x1234), L"");
}

TEST(StartupArchive, OnlyAFileWithTheJvmsHeaderCountsAsComplete) {
    EXPECT_TRUE(isCompleteArchiveStart(0xf00baba2u));
    EXPECT_FALSE(isCompleteArchiveStart(0xf00baba8u));  // a dynamic archive
    EXPECT_FALSE(isCompleteArchiveStart(0));             // its header not yet written
}

TEST(StartupArchive, TheUsersOwnClassSharingOptionsAreFound) {
    const std::vector<std::pair<std::wstring, bool>> cases = {
        {L"-Xshare:off", true},
        {L"-Xshare:auto", true},
        {L"-XX:SharedArchiveFile=/tmp/a.jsa", true},
        {L"-XX:ArchiveClassesAtExit=/tmp/a.jsa", true},
        {L"-XX:+AutoCreateSharedArchive", true},
        {L"-XX:+RecordDynamicDumpInfo", true},
        {L"-XX:AOTCache=app.aot", true},
        {L"-XX:AOTMode=off", true},
        {L"-XX:-AOTClassLinking", true},
        {L"-XX:SharedClassListFile=a.lst", true},
        {L"-XX:DumpLoadedClassList=a.lst", true},
        {L"-Xlog:cds", false},
        {L"-XX:+PrintCommandLineFlags", false},
        {L"-Dfoo=-Xshare:off", false},
        {L"-XX:MaxRAMPercentage=50", false},
    };
    for (const auto& [option, found] : cases)
        EXPECT_EQ(sharingOption({L"-Xmx64m", option}), found ? option : std::wstring()) << option;
}

TEST(StartupArchive, TheBackgroundDumpTakesNoRunsArgumentsAgentsOrOutputs) {
    const std::vector<std::wstring> launch = {
        L"-Djava.class.path=/app/a.jar", L"-Xmx64m", L"-Dsun.java.command=app.Main --password s3cret",
        L"-Dprocess.id=77", L"-javaagent:/a/agent.jar", L"-agentlib:jdwp=transport=dt_socket",
        L"-Xlog:gc:file=/var/log/gc.txt", L"-XX:+HeapDumpOnOutOfMemoryError", L"-XX:HeapDumpPath=/tmp",
        L"-XX:OnError=rm -rf x", L"-XX:StartFlightRecording=filename=/tmp/x.jfr", L"-verbose:class",
        L"--add-opens=java.base/java.lang=ALL-UNNAMED", L"-XX:+UseSerialGC"};
    EXPECT_EQ(dumpArguments(ArchiveKind::classData, L"/c/k.classlist", L"/c/k.jsa.part", launch),
              (std::vector<std::wstring>{L"-Djava.class.path=/app/a.jar", L"-Xmx64m",
                                         L"--add-opens=java.base/java.lang=ALL-UNNAMED", L"-XX:+UseSerialGC",
                                         L"-Xshare:dump", L"-XX:SharedClassListFile=/c/k.classlist",
                                         L"-XX:SharedArchiveFile=/c/k.jsa.part"}));
    EXPECT_EQ(dumpArguments(ArchiveKind::linkedClasses, L"l", L"t", {}).back(), L"-XX:+AOTClassLinking");
}

TEST(StartupArchive, ApplicationNameDropsFolderAndExecutableSuffix) {
    EXPECT_EQ(applicationName(nativePath(L"/opt/app/bin/myapp") + platform::executableSuffix), L"myapp");
}

TEST(CacheFiles, ALockHasOneHolderAtATime) {
    TempDir dir;
    const std::wstring path = dir.at(L"a.lock");
    {
        platform::FileLock first(path);
        ASSERT_TRUE(first.held());
        platform::FileLock second(path);
        EXPECT_FALSE(second.held());
    }
    platform::FileLock again(path);
    EXPECT_TRUE(again.held());
    platform::FileLock elsewhere(dir.at(L"missing/b.lock"));
    EXPECT_FALSE(elsewhere.held());
}

TEST(CacheFiles, FilesAreWrittenWholeAndReplacedInOneStep) {
    TempDir dir;
    const std::wstring target = dir.at(L"deep/er/record");
    ASSERT_TRUE(platform::makeFolders(dir.at(L"deep/er")));
    ASSERT_TRUE(platform::writeFileAtomically(target, "one"));
    ASSERT_TRUE(platform::writeFileAtomically(target, "three"));
    EXPECT_EQ(platform::fileFacts(target).size, 5u);
    const std::wstring other = dir.file(L"other", "ab");
    ASSERT_TRUE(platform::replaceFile(other, target));
    EXPECT_EQ(platform::fileFacts(target).size, 2u);
    EXPECT_FALSE(platform::fileFacts(other).isFile);
    EXPECT_TRUE(platform::removeFile(target));
    EXPECT_TRUE(platform::removeFile(target));  // gone already
    EXPECT_FALSE(platform::fileFacts(dir.path()).isFile);
}

TEST(CacheFiles, TheUserCacheFolderComesFromTheEnvironment) {
#ifdef _WIN32
    const std::wstring name = L"LOCALAPPDATA";
    const std::wstring value = L"C:\\Users\\me\\AppData\\Local";
    const std::wstring expected = value;
#else
    const std::wstring name = L"XDG_CACHE_HOME";
    const std::wstring value = L"/home/me/cache";
    const std::wstring expected = value;
#endif
    const std::wstring saved = platform::environmentVariable(name);
    platform::setEnvironmentVariable(name, value);
    EXPECT_EQ(platform::userCacheFolder(), expected);
    platform::setEnvironmentVariable(name, saved);
}

}  // namespace
