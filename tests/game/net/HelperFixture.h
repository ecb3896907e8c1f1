#pragma once
// The request helper on a real scene frame: the launch on a null renderer with a plain scene of
// the frame on screen (its small loading screen and the error dialog are the real ones), the
// shared configuration for the credential, and main-thread pumping until replies are handled.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <string>

#include "engine/network/HttpClient.h"
#include "game/app/AppConfig.h"
#include "game/app/GameFrameFixture.h"
#include "game/dialogs/ModalLayer_u00_error.h"
#include "game/net/HttpClientHelper.h"
#include "game/net/NetFixture.h"
#include "game/net/Urls.h"

namespace nettest {

class HelperTest : public quorvel::test::GameFrameTest {
  protected:
    struct Exchange {
        int calls = 0;
        std::string firstJson;  // the document of the first call, written back as JSON text
        bool lastWasNull = false;
        rapidjson::Document first;
    };

    void SetUp() override {
        GameFrameTest::SetUp();
        engine::FileUtils::getInstance()->setWritablePath(dir_.string());
        ASSERT_TRUE(AppConfig::instance().load(configPath()));
        ASSERT_TRUE(launch(640, 960, 4096,
                           [this] { return quorvel::test::FrameTestScene::make(&scene_); }));
        ASSERT_TRUE(frameUntil([this] {
            return GameScene_Base::getInstance() == scene_ && scene_->isLoadingFullScreenOutDone();
        }));
    }
    void TearDown() override {
        engine::HttpClient::destroyInstance();
        GameFrameTest::TearDown();
    }

    // Sends one POST through a fresh helper; the exchange records what its callback saw.
    void post(const std::string& url, const std::string& body, Exchange& out,
              bool withCallback = true) {
        auto* helper = new HttpClientHelper(HttpClientHelper::Type::Post, "");
        helper->setUrl(url);
        helper->setPostData(body.c_str());
        if (withCallback) {
            helper->setCallback([&out](rapidjson::Document& d) {
                if (out.calls++ == 0) out.first.CopyFrom(d, out.first.GetAllocator());
                out.lastWasNull = d.IsNull();
            });
        }
        helper->send();
    }
    // Frames until every pending request has been handled.
    bool settle() {
        return frameUntil([this] { return scene_->getLoadingMiniScreenCount() == 0; }, 20000);
    }
    // Sends and waits; the reply's document (null when none came) is in `out.first`.
    Exchange exchange(const std::string& url, const std::string& body) {
        Exchange out;
        post(url, body, out);
        EXPECT_TRUE(settle()) << url;
        return out;
    }

    ModalLayer_u00_error* errorDialog() const {
        for (engine::Node* child : scene_->getChildren()) {
            if (auto* d = dynamic_cast<ModalLayer_u00_error*>(child); d && d->isVisible()) return d;
        }
        return nullptr;
    }
    void closeErrorDialog() {
        if (ModalLayer_u00_error* d = errorDialog()) d->removeFromParent();
        ModalLayer_Base::resetZOrderCounts();
    }
    engine::Node* miniScreen() const { return scene_->getChildByName("LoadingMiniScreen"); }

    quorvel::test::FrameTestScene* scene_ = nullptr;
};

}  // namespace nettest
