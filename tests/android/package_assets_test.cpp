// The app package as the game's only asset root: every way the game reads an
// asset (layouts, the language table, the server settings, the SDK settings)
// reaches the packed files through the asset manager, and nothing else.

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "FakeNdk.h"
#include "app/android/PhoneRunner.h"
#include "data/Assets.h"
#include "data/LanguageTable.h"
#include "engine/Element.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Layout.h"
#include "engine/android/PackageAssets.h"
#include "net/Config.h"
#include "net/HttpTransport.h"
#include "sdk/OrvenaSettings.h"

namespace {

using tw::Files;

// Runs the game's file readers against a fake app package whose entries each test fills in. The
// fixture makes the package the asset root before a test and puts the earlier roots back
// afterwards, because these settings are static and shared by the whole process. The tests go from
// path resolving and raw packed streams, through refused paths and a missing package, to the
// game's own loaders and the HTTPS certificates. Where real content matters, it is read from the
// source tree and packed under the same relative path.
std::string SourceAsset(const std::string& rel) {
    std::string text, error;
    EXPECT_TRUE(Files::ReadFile(std::string(TW_SOURCE_DIR) + "/assets/" + rel, &text, &error))
        << error;
    return text;
}

class PackageAssets : public ::testing::Test {
protected:
    void SetUp() override {
        // Taken before the package is installed, so that TearDown restores the roots as they were.
        savedRoots_ = Files::AssetRoots();
        fake_ndk::Package().files.clear();
        tw::android::UsePackageAssets(&fake_ndk::Package());
        tw::SetAssetsFolder(std::string(Files::kPackageRoot));
    }
    void TearDown() override {
        // Checked after every test of the fixture, so a reader that forgets to close its stream
        // fails even when the bytes it read were right.
        EXPECT_EQ(fake_ndk::Package().openAssets, 0) << "a packed file was left open";
        Files::SetPackage({});
        Files::SetAssetRoots(savedRoots_);
        tw::SetAssetsFolder("");
    }
    void Pack(const std::string& path, std::string bytes) {
        fake_ndk::Package().files[path] = std::move(bytes);
    }
    std::vector<std::string> savedRoots_;
};

TEST_F(PackageAssets, AssetsResolveToThePackageAndReadWhole) {
    Pack("Prefabs/UI/UIMain.json", "{\"a\": 1}");
    EXPECT_EQ(Files::ResolveAsset("Prefabs/UI/UIMain.json"), "package:/Prefabs/UI/UIMain.json");
    std::string text, error;
    ASSERT_TRUE(Files::ReadAsset("Prefabs/UI/UIMain.json", &text, &error)) << error;
    EXPECT_EQ(text, "{\"a\": 1}");

    // This entry was never packed. The error names the path as the caller gave it, without the
    // package prefix.
    EXPECT_FALSE(Files::AssetExists("Prefabs/UI/UIStore.json"));
    EXPECT_FALSE(Files::ReadAsset("Prefabs/UI/UIStore.json", &text, &error));
    EXPECT_EQ(error, "missing asset Prefabs/UI/UIStore.json");
}

TEST_F(PackageAssets, APackedFileSeeksReadsInPiecesAndRefusesWrites) {
    Pack("Sound/BGM.ogg", "0123456789");
    SDL_RWops* rw = tw::android::OpenPackedFile(&fake_ndk::Package(), "Sound/BGM.ogg");
    ASSERT_NE(rw, nullptr);
    EXPECT_EQ(SDL_RWsize(rw), 10);
    char buf[8] = {};
    // SDL_RWread returns items, not bytes: six bytes make two items of three, and the position
    // moves to 6.
    EXPECT_EQ(SDL_RWread(rw, buf, 3, 2), 2u);  // two whole items of three bytes
    EXPECT_EQ(std::string(buf, 6), "012345");
    // Two back from the end of ten bytes is position 8, whatever the position was before.
    EXPECT_EQ(SDL_RWseek(rw, -2, RW_SEEK_END), 8);
    EXPECT_EQ(SDL_RWread(rw, buf, 1, 8), 2u);  // only two bytes are left
    EXPECT_EQ(std::string(buf, 2), "89");
    EXPECT_EQ(SDL_RWseek(rw, 1, RW_SEEK_SET), 1);
    // Relative to the current position: 1 + 2 = 3.
    EXPECT_EQ(SDL_RWseek(rw, 2, RW_SEEK_CUR), 3);
    EXPECT_EQ(SDL_RWtell(rw), 3);
    // A seek past the ten bytes is refused with a negative result.
    EXPECT_LT(SDL_RWseek(rw, 100, RW_SEEK_SET), 0);
    EXPECT_EQ(SDL_RWwrite(rw, "x", 1, 1), 0u);
    EXPECT_EQ(SDL_RWclose(rw), 0);
}

TEST_F(PackageAssets, PathsThatLeaveThePackageNeverReachTheAssetManager) {
    // Entries with these very names exist, so a refusal is the path check's doing.
    for (const char* path : {"", "/Prefabs/a.json", "../a.json", "Prefabs/../a.json",
                             "Prefabs//a.json", "./a.json", "Prefabs/", ".."}) {
        // Files are keyed by the exact string, so even the empty path has an entry that a plain
        // lookup would find.
        Pack(path, "secret");
        SDL_RWops* rw = tw::android::OpenPackedFile(&fake_ndk::Package(), path);
        EXPECT_EQ(rw, nullptr) << '"' << path << '"';
        // Closed even after a failed expectation, or the open-file check in TearDown would report
        // a second failure.
        if (rw)
            SDL_RWclose(rw);
        std::string text, error;
        // The same path through the general reader: "../a.json" becomes "package:/../a.json" and
        // has to fail there too.
        EXPECT_FALSE(Files::ReadFile("package:/" + std::string(path), &text, &error)) << path;
    }
    EXPECT_EQ(tw::android::OpenPackedFile(nullptr, "a.json"), nullptr);
}

TEST_F(PackageAssets, WithoutAPackagePackedPathsFailWithAReason) {
    // Undoes what SetUp installed. The file is still packed below, so the failure comes from the
    // absent package and not from an absent file.
    Files::SetPackage({});
    Pack("config/sdk.json", "{}");
    std::string text, error;
    EXPECT_FALSE(Files::ReadFile("package:/config/sdk.json", &text, &error));
    EXPECT_NE(error.find("no app package"), std::string::npos) << error;
}

TEST_F(PackageAssets, EveryReaderOfTheGameTakesItsFileFromThePackage) {
    for (const char* rel : {"Prefabs/imgCorrect.json", "config/languages.tsv", "config/server.json",
                            "config/sdk.json"})
        Pack(rel, SourceAsset(rel));

    tw::Engine engine;
    std::string error;
    tw::Element* marker = tw::Layouts::Instantiate("Prefabs/imgCorrect", engine.Root(), &error);
    ASSERT_NE(marker, nullptr) << error;

    EXPECT_TRUE(tw::LanguageTable::LoadFromFile(tw::AssetPath("config/languages.tsv"), &error))
        << error;
    EXPECT_EQ(tw::AssetPath("config/languages.tsv"), "package:/config/languages.tsv");

    tw::Config config;
    ASSERT_TRUE(tw::Config::LoadFile(tw::AssetsFolder() + "/config/server.json", config, error))
        << error;
    // A value from the real server settings, which shows that the packed text was parsed and did
    // not leave the config at its defaults.
    EXPECT_EQ(config.appId, "com.tinkerwit.and");

    std::string sdk;
    EXPECT_TRUE(Files::ReadAsset(std::string(OrvenaSDK::OrvenaSettings::kAssetPath), &sdk, &error))
        << error;
}

}  // namespace

TEST_F(PackageAssets, HttpsTrustsTheCertificateAuthoritiesPackedWithTheApp) {
    // The certificate store is static, so it is emptied first for the "none packed" case and again
    // at the end for later tests.
    tw::HttpTransport::SetCertificateAuthorities("");
    EXPECT_FALSE(tw::UsePackagedCertificates());  // none packed: HTTPS keeps no store
    EXPECT_EQ(tw::HttpTransport::CertificateAuthorities(), "");

    const std::string pem = "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n";
    Pack(tw::kPackagedCertificates, pem);
    EXPECT_TRUE(tw::UsePackagedCertificates());
    // The text arrives unchanged, line breaks included.
    EXPECT_EQ(tw::HttpTransport::CertificateAuthorities(), pem);
    tw::HttpTransport::SetCertificateAuthorities("");
}
