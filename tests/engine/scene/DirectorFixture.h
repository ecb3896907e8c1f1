#pragma once

#include <gtest/gtest.h>

#include "engine/core/AutoreleasePool.h"
#include "engine/director/Director.h"

namespace engine::test {

// Every test starts from a fresh director and leaves nothing behind for the next one.
class DirectorTest : public ::testing::Test {
  protected:
    void SetUp() override { Director::getInstance()->reset(); }
    void TearDown() override {
        Director::getInstance()->reset();
        AutoreleasePool::current().drain();
    }
    Director* director() { return Director::getInstance(); }
};

}  // namespace engine::test
