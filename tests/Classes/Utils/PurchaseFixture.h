#pragma once
// What the purchase tests share: a settings store of their own, a language code of their
// choosing, a test payment account, and the frame pool drained afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <unistd.h>

#include "Language/Language.h"
#include "Utils/Pay.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/storage/SettingsStore.h"

class PurchaseFixture : public ::testing::Test {
protected:
    static constexpr const char* kPrefix = "123456789012";
    static constexpr const char* kPayNumber = "987654321";

    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("purchase-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        eng::SettingsStore::instance().openAt(dir_.string());
        previousCode_ = gLanguage.getLanCode();
        ASSERT_TRUE(Pay::setPaymentAccount(kPrefix, kPayNumber));
    }
    void TearDown() override {
        Pay::clearPaymentAccount();
        if (previousCode_ != kLangNone) gLanguage.load(nullptr, 0, previousCode_);
        eng::SettingsStore::instance().resetForTests();
        std::filesystem::remove_all(dir_);
        eng::AutoreleasePool::instance().drain();
    }

    static void useLanguage(VDLangCode code) { gLanguage.load(nullptr, 0, code); }
    static void setFirstDeal(int value) { eng::SettingsStore::instance().setInt("firstDeal", value); }

private:
    std::filesystem::path dir_;
    VDLangCode previousCode_ = kLangNone;
};
