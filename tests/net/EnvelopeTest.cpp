/*
 * Feeds literal JSON bodies to the two answer decoders and checks which of three outcomes comes
 * back: a record, a protocol error with the server's status and message, or a decode failure
 * naming the offending member. The enveloped decoder fills its record from the data member, while
 * the plain one reads the whole body as the record. Nothing is shared between the tests, so their
 * order does not matter.
 */
#include <gtest/gtest.h>

#include "game/net/Envelope.h"
#include "game/net/Responses.h"

namespace {

using rec::AnswerKind;

TEST(Envelope, Status200AsNumberOrStringSucceeds) {
  for (const char* body :
       {R"({"status":200,"message":"","data":{"reward":12}})", R"({"status":"200","data":{"reward":12}})"}) {
    auto a = rec::DecodeEnveloped<OrderCompleteResponse>(body);
    ASSERT_EQ(a.kind, AnswerKind::Record) << body << " " << a.error;
    EXPECT_EQ(a.record.reward, 12);
    // The envelope's 200 is not copied into the record: data holds only reward, so the record's
    // own status keeps its default 0.
    EXPECT_EQ(a.record.status, 0) << "status inside data only when data repeats it";
  }
}

TEST(Envelope, OtherStatusIsAProtocolError) {
  auto a = rec::DecodeEnveloped<OrderCompleteResponse>(R"({"status":500,"message":"订单未完成","data":{"reward":3}})");
  EXPECT_EQ(a.kind, AnswerKind::ProtocolError);
  EXPECT_EQ(a.status, 500);
  EXPECT_EQ(a.message, "订单未完成");
  // The body does carry reward 3, but the data of a refused answer must not reach the record.
  EXPECT_EQ(a.record.reward, 0);

  auto noMessage = rec::DecodeEnveloped<OrderCompleteResponse>(R"({"status":401})");
  EXPECT_EQ(noMessage.kind, AnswerKind::ProtocolError);
  EXPECT_EQ(noMessage.status, 401);
  EXPECT_EQ(noMessage.message, "");
}

struct BadCase {
  const char* body;
  const char* error;
};

TEST(Envelope, MalformedEnvelopesAreDecodeErrors) {
  // The string form of status is accepted for "200" only: "500" is a mismatch, as are 200.0 and
  // true. A wrongly typed message fails even on a refusal, and errors below the envelope carry the
  // data prefix, as in data.reward.
  const BadCase cases[] = {
      {R"({"status":200})", "data: missing"},
      {R"({"status":200,"data":null})", "data: null"},
      {R"({"message":"x","data":{}})", "status: missing"},
      {R"({"status":"500","message":"x"})", "status: expected integer"},
      {R"({"status":200.0,"data":{}})", "status: expected integer"},
      {R"({"status":true,"data":{}})", "status: expected integer"},
      {R"({"status":99999999999})", "status: integer out of 32-bit range"},
      {R"({"status":500,"message":7})", "message: expected string"},
      {R"({"status":200,"data":{"reward":"12"}})", "data.reward: expected integer"},
      {R"({"status":200,"data":[]})", "data: expected object"},
      {R"([200])", "expected object"},
  };
  for (const auto& c : cases) {
    auto a = rec::DecodeEnveloped<OrderCompleteResponse>(c.body);
    EXPECT_EQ(a.kind, AnswerKind::DecodeFailed) << c.body;
    EXPECT_EQ(a.error, c.error) << c.body;
  }
  auto cut = rec::DecodeEnveloped<OrderCompleteResponse>(R"({"status":200,"data":{"rew)");
  EXPECT_EQ(cut.kind, AnswerKind::DecodeFailed);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(cut.error.rfind("invalid JSON", 0), 0u) << cut.error;
}

TEST(Envelope, PlainAnswerReadsTopLevelStatusAndMessage) {
  auto a = rec::DecodePlain<UserDataResponse>(R"({"status":200,"message":"ok","reward":5,"unknown":[1]})");
  ASSERT_EQ(a.kind, AnswerKind::Record) << a.error;
  EXPECT_EQ(a.record.status, 200);
  EXPECT_EQ(a.record.message, "ok");
  EXPECT_EQ(a.record.reward, 5);

  auto h = rec::DecodePlain<HeartbeatResponse>(R"({"status":200,"message":"ok"})");
  EXPECT_EQ(h.kind, AnswerKind::Record);
  // The plain form has no string exception: the same "200" succeeds in an envelope.
  auto bad = rec::DecodePlain<UserDataResponse>(R"({"status":"200"})");
  EXPECT_EQ(bad.kind, AnswerKind::DecodeFailed);
  EXPECT_EQ(bad.error, "status: expected integer");
}

TEST(Envelope, ConfigReplyUnderTheTableMember) {
  // An empty data object is a valid (empty) record.
  auto a = rec::DecodeEnveloped<GameManagerEmpty>(R"({"status":200,"data":{}})");
  EXPECT_EQ(a.kind, AnswerKind::Record);
}

}  // namespace
