/*
 * Exercises the form decoder directly, with no server or database behind it. A body either parses
 * into decoded pairs or is refused as a whole. The number readers are separate static functions
 * that work on text already decoded, and they report failure as an empty result.
 */
#include <gtest/gtest.h>

#include "server/FormBody.h"

using server::FormBody;

TEST(FormBody, DecodesPairsInOrderWithRepeatedKeys) {
    const auto f = FormBody::parse(
        "game_user_id=100&id[]=7&id%5B%5D=8&box=all&name=O%27Brien+%E3%81%AF&empty=&flag");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->get("game_user_id"), "100");
    // id[] and id%5B%5D decode to one key, so both values gather under it in the order sent.
    EXPECT_EQ(f->all("id[]"), (std::vector<std::string>{"7", "8"}));
    EXPECT_EQ(f->get("name"), "O'Brien は");
    EXPECT_EQ(f->get("empty"), "");
    // A key without "=" counts as present with an empty value, unlike a missing key, which yields
    // nothing.
    EXPECT_EQ(f->get("flag"), "");
    EXPECT_FALSE(f->get("missing"));
    // The game writes its return address unencoded; it must come through as sent.
    const auto raw = FormBody::parse(
        "url_parameter=quorvel://x-callback-url/1.0/acceptTranslation&image_url=http://h/i.png");
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->get("url_parameter"), "quorvel://x-callback-url/1.0/acceptTranslation");
    EXPECT_EQ(raw->get("image_url"), "http://h/i.png");
    ASSERT_TRUE(FormBody::parse(""));
    EXPECT_TRUE(FormBody::parse("")->pairs().empty());
}

TEST(FormBody, RejectsBodiesThatAreNotForms) {
    // Cut-off and non-hex escapes, an empty key, a NUL byte, then decoded bytes that are not
    // UTF-8: 28 is no continuation of C3, ED A0 80 is a surrogate, C0 AF an overlong slash.
    for (const char* bad :
         {"a=%", "a=%4", "a=%zz", "=value", "a=%00", "a=%C3%28", "a=%ED%A0%80", "a=%C0%AF"})
        EXPECT_FALSE(FormBody::parse(bad)) << bad;
}

TEST(FormBody, ReadsOnlyPlainDecimalNumbers) {
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    for (const Case& c : std::vector<Case>{{"0", 0},
                                           {"-1", -1},
                                           {"12000", 12000},
                                           {"2147483647", 2147483647},
                                           {"-2147483648", INT32_MIN},
                                           {"2147483648", std::nullopt},
                                           {"", std::nullopt},
                                           {"-", std::nullopt},
                                           {"1,000", std::nullopt},
                                           {" 5", std::nullopt},
                                           {"5x", std::nullopt},
                                           {"+5", std::nullopt}})
        EXPECT_EQ(FormBody::toInt32(c.text), c.value) << c.text;
    EXPECT_EQ(FormBody::toId("100001"), 100001);
    // Ids are stricter than plain numbers: toInt32 takes -1, toId refuses it.
    EXPECT_FALSE(FormBody::toId("-1"));
    EXPECT_FALSE(FormBody::toId("1e3"));
}
