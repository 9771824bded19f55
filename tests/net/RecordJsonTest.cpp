/*
 * Pins the mapping between records and JSON text in both directions. HS_FIELDS lists a struct's
 * members once, and the writer and the reader both follow that list. Writer cases compare the
 * exact text, so member order, spelling and defaults all count. Reader cases check the stored
 * values or the error, which tests as false on success and otherwise names the path to the
 * offending member.
 */
#include <gtest/gtest.h>

#include "game/net/Envelope.h"
#include "game/net/Requests.h"
#include "game/net/Responses.h"

namespace {

// Serves alone, as a list element and as a nested member. The tests initialise it with braces, so
// int first and string second must keep working.
struct Inner {
  HS_FIELDS(Inner, (int, a), (std::string, s))
};

// Every field form the mapping supports.
struct AllForms {
  HS_FIELDS(AllForms, (int, i), (double, d), (bool, b), (std::string, s), (std::vector<int>, ints),
            (std::vector<Inner>, rows), (Inner, one))
};

TEST(RecordWriter, OneMemberPerFieldInDeclarationOrder) {
  StoreSellRequest r;
  r.crop_id = 20001;
  r.count = 3;
  r.type = 1;
  EXPECT_EQ(rec::ToJsonText(r), R"({"crop_id":20001,"count":3,"type":1})");

  PlantListUnlockRequest p;
  p.crop_id = 20002;
  // is_free was not set, yet it is written as false: the writer does not leave out members that
  // hold defaults.
  EXPECT_EQ(rec::ToJsonText(p), R"({"crop_id":20002,"is_free":false})");

  LoginRequest l;  // missing strings are written as ""
  l.uid = 7979;
  EXPECT_EQ(rec::ToJsonText(l),
            R"({"uid":7979,"product_id":0,"openid":"","oaid":"","nickname":"","headimgurl":"","access_token":""})");

  AllForms a;
  a.i = -5;
  a.d = 1.5;
  a.b = true;
  a.s = "青菜\"";
  a.ints = {1, 2};
  a.rows = {{1, "x"}};
  EXPECT_EQ(rec::ToJsonText(a),
            R"({"i":-5,"d":1.5,"b":true,"s":"青菜\"","ints":[1,2],"rows":[{"a":1,"s":"x"}],"one":{"a":0,"s":""}})");
}

TEST(RecordWriter, OddWireNamesAreKept) {
  CountyardListRequest c;
  // The member name is the wire name, so correcting the spelling of such a field would change the
  // JSON and break the exchange.
  c.she_shi_id = 201;
  EXPECT_EQ(rec::ToJsonText(c), R"({"she_shi_id":201,"is_free":false})");
  GameConfigRequset g;
  g.table_name = "CropConfig";
  EXPECT_EQ(rec::ToJsonText(g), R"({"table_name":"CropConfig"})");
  StoreData s;
  s.iten_count = 4;
  EXPECT_EQ(rec::ToJsonText(s), R"({"item_id":0,"iten_count":4,"item_sell":0,"item_icon":""})");
}

TEST(RecordReader, RoundTripsEveryForm) {
  AllForms a;
  // The largest 32-bit value here and the smallest one in ints must both survive the range check.
  a.i = 2147483647;
  a.d = -0.25;
  a.b = true;
  a.s = "南瓜饼";
  // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
  // would not give an int.
  a.ints = {-2147483647 - 1, 0};
  a.rows = {{1, "x"}, {2, ""}};
  a.one = {9, "y"};
  AllForms back;
  auto e = rec::DecodeRecordText(rec::ToJsonText(a), back);
  ASSERT_FALSE(e) << e->Text();
  // Comparing the written text covers all the fields at once and needs no equality operator on the
  // records.
  EXPECT_EQ(rec::ToJsonText(back), rec::ToJsonText(a));
}

TEST(RecordReader, UnknownMembersIgnoredAbsentOnesKeepDefaults) {
  StoreListResponse r;
  auto e = rec::DecodeRecordText(
      R"({"extra":{"deep":[1,2,{"x":null}]},"list":[{"item_id":20001,"item_count":9,"item_icon":"Icon/Item/20001.png"}]})",
      r);
  ASSERT_FALSE(e) << e->Text();
  ASSERT_EQ(r.list.size(), 1u);
  EXPECT_EQ(r.list[0].item_id, 20001);
  // The JSON says item_count 9, which counts as an unknown member and is skipped.
  EXPECT_EQ(r.list[0].iten_count, 0) << "the quantity travels only as iten_count";
  EXPECT_EQ(r.list[0].item_icon, "Icon/Item/20001.png");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.message, "");
}

TEST(RecordReader, NullStringReadsAsEmpty) {
  // Starts with values that are not defaults, to tell the cases apart: null overwrites s with an
  // empty string, while the absent a keeps its 5.
  Inner in{5, "before"};
  ASSERT_FALSE(rec::DecodeRecordText(R"({"s":null})", in));
  EXPECT_EQ(in.s, "");
  EXPECT_EQ(in.a, 5);
}

struct MismatchCase {
  const char* json;
  const char* error;
};

TEST(RecordReader, MismatchesNameTheMemberPath) {
  // Null is accepted for strings alone; integers and arrays reject it. The limits are tested one
  // step outside the range, at 2147483648 and -2147483649. Indexes in a path count from 0, so the
  // fourth row's bad member reads rows[3].a.
  const MismatchCase cases[] = {
      {R"({"i":1.5})", "i: expected integer"},
      {R"({"i":"1"})", "i: expected integer"},
      {R"({"i":true})", "i: expected integer"},
      {R"({"i":null})", "i: expected integer"},
      {R"({"i":2147483648})", "i: integer out of 32-bit range"},
      {R"({"i":-2147483649})", "i: integer out of 32-bit range"},
      {R"({"i":18446744073709551615})", "i: integer out of 32-bit range"},
      {R"({"d":"1"})", "d: expected number"},
      {R"({"b":1})", "b: expected true or false"},
      {R"({"b":"true"})", "b: expected true or false"},
      {R"({"s":5})", "s: expected string"},
      {R"({"s":{}})", "s: expected string"},
      {R"({"ints":{}})", "ints: expected array"},
      {R"({"ints":null})", "ints: expected array"},
      {R"({"ints":[1,2,"3"]})", "ints[2]: expected integer"},
      {R"({"rows":[{"a":1},{"a":1},{"a":1},{"a":"x"}]})", "rows[3].a: expected integer"},
      {R"({"rows":[1]})", "rows[0]: expected object"},
      {R"({"one":[]})", "one: expected object"},
      {R"({"one":{"s":false}})", "one.s: expected string"},
      {R"([])", "expected object"},
      {R"("text")", "expected object"},
  };
  for (const auto& c : cases) {
    AllForms a;
    auto e = rec::DecodeRecordText(c.json, a);
    ASSERT_TRUE(e) << c.json;
    EXPECT_EQ(e->Text(), c.error) << c.json;
  }
}

TEST(RecordReader, LandListPathExample) {
  LandListResponse r;
  auto e = rec::DecodeRecordText(R"({"list":[{"end_time":1},{"end_time":2},{"end_time":3},{"end_time":"soon"}]})", r);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Text(), "list[3].end_time: expected integer");
  // Three good rows come before the bad one, yet none is kept: a list is stored whole or not at
  // all.
  EXPECT_TRUE(r.list.empty()) << "a failed list is not left half-filled";
}

TEST(RecordReader, InvalidJsonIsADecodeError) {
  // In turn: empty text, an unclosed object, a trailing comma, a lone surrogate escape, a cut-off
  // literal, and a second value after a complete one.
  for (const char* bad : {"", "{", R"({"a":1,})", "{\"a\":\"\\ud800\"", "nul", "{\"a\":1}{"}) {
    Inner in;
    auto e = rec::DecodeRecordText(bad, in);
    ASSERT_TRUE(e) << bad;
    EXPECT_EQ(e->Text().rfind("invalid JSON", 0), 0u) << e->Text();
  }
}

TEST(RecordReader, NestedRowsOfResponses) {
  FoodListResponse r;
  // The rows contain a list of their own, so this exercises the reader through two levels of
  // nesting.
  auto e = rec::DecodeRecordText(R"({"she_shi_level":3,"list":[{"food_id":30004,"spend_time":60000,"is_unlock":true,
      "food_require":[{"require_id":20005,"require_count":1},{"require_id":20011,"require_count":2}]}]})",
                                 r);
  ASSERT_FALSE(e) << e->Text();
  EXPECT_EQ(r.she_shi_level, 3);
  ASSERT_EQ(r.list.size(), 1u);
  ASSERT_EQ(r.list[0].food_require.size(), 2u);
  EXPECT_EQ(r.list[0].food_require[1].require_id, 20011);
  EXPECT_EQ(r.list[0].food_require[1].require_count, 2);
  EXPECT_TRUE(r.list[0].is_unlock);

  CashRewardResponse c;
  ASSERT_FALSE(rec::DecodeRecordText(
      R"({"is_auditing":true,"list":[{"paycash_id":90001,"paycash_value":0.3,"restrict":3,"num":1}]})", c));
  EXPECT_TRUE(c.is_auditing);
  EXPECT_DOUBLE_EQ(c.list[0].paycash_value, 0.3);
  EXPECT_EQ(c.list[0].restrict, 3);
}

}  // namespace

namespace {

TEST(RecordReader, ParseErrorsDoNotQuoteTheAnswer) {
  LoginResponse r;
  // The text breaks off inside the token string, where a parser that quotes its last input would
  // put the token into the error. Only the position may appear.
  auto e = rec::DecodeRecordText(R"({"access_token":"s3cr3t-session-token)", r);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Text().find("s3cr3t"), std::string::npos) << e->Text();
  EXPECT_NE(e->Text().find("line 1, column"), std::string::npos) << e->Text();
  // Here the token is complete and the error comes right after it, the other spot where quoted
  // input could reveal it.
  auto bad = rec::DecodeRecordText(R"({"access_token":"s3cr3t" x})", r);
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->Text().find("s3cr3t"), std::string::npos) << bad->Text();
}

// Found by the fuzzer: the parser threw past its non-throwing mode on a number beyond double range.
TEST(RecordReader, HugeNumberIsADecodeErrorNotACrash) {
  CashRewardData row;
  // A double ends near 1.8e308, so this exponent cannot be represented.
  auto e = rec::DecodeRecordText(R"({"paycash_value":1e2000000})", row);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Text().rfind("invalid JSON", 0), 0u) << e->Text();
  // The same limit on the negative side, through the envelope decoder, which must report a failure
  // instead of throwing.
  auto a = rec::DecodeEnveloped<PiggyBankResponse>("{\"status\":200,\"data\":{\"golden\":-1e999}}");
  EXPECT_EQ(a.kind, rec::AnswerKind::DecodeFailed);
}

}  // namespace
