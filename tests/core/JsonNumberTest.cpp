/*
 * Checks reading JSON numbers into C++ types: a value is read if the target type can hold it, and
 * otherwise refused by one of two exceptions, out_of_range or type_error. ExpectCases walks a
 * table for one type and passes each text to ReadField, which parses it, reads it through both
 * functions and turns the result or exception into an Outcome. The last test covers a missing key
 * and a container that is no object.
 */
#include <cstdint>
#include <initializer_list>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/JsonNumber.h"

namespace vox {
namespace {

enum class Outcome { Read, OutOfRange, WrongType };

// Reads `text` as the value of "field" in an object, as T, both ways (with and without a fallback),
// and reports what came of it; a refusal must name the key.
template <typename T>
Outcome ReadField(const std::string& text, T& read) {
  // The text is pasted in as raw JSON, so a string case has to bring its own quotes, as R"("7")"
  // does.
  const nlohmann::json object = nlohmann::json::parse(R"({"field": )" + text + "}");
  try {
    read = JsonNumberOr(object, "field", T{});
    // Reached only if the call with a fallback did not throw; both ways must then give the same
    // value.
    EXPECT_EQ(JsonNumber<T>(object.at("field"), "field"), read);
    return Outcome::Read;
  } catch (const nlohmann::json::out_of_range& error) {
    EXPECT_NE(std::string(error.what()).find("\"field\""), std::string::npos) << error.what();
    return Outcome::OutOfRange;
  } catch (const nlohmann::json::type_error& error) {
    EXPECT_NE(std::string(error.what()).find("\"field\""), std::string::npos) << error.what();
    return Outcome::WrongType;
  }
}

template <typename T>
struct Case {
  const char* text;
  Outcome outcome;
  T value;  // what is read, for Outcome::Read
};

template <typename T>
void ExpectCases(const char* type, std::initializer_list<Case<T>> cases) {
  for (const Case<T>& c : cases) {
    T read{};
    EXPECT_EQ(ReadField(c.text, read), c.outcome) << type << " from " << c.text;
    // On a refusal the assignment in ReadField never happens, so there is no value to compare.
    if (c.outcome == Outcome::Read) {
      EXPECT_EQ(read, c.value) << type << " from " << c.text;
    }
  }
}

TEST(JsonNumber, ReadsWhatTheTypeHoldsAndRefusesTheRestNamingTheKey) {
  // A whole number written as a float counts: 5.0 reads as 5, while 2.5 is refused as out of
  // range, not as a wrong type. The lowest value is spelled -2147483647 - 1 because 2147483648
  // does not fit an int before the minus is applied.
  ExpectCases<int32_t>("int32", {
                                    {"7", Outcome::Read, 7},
                                    {"-7", Outcome::Read, -7},
                                    {"5.0", Outcome::Read, 5},
                                    {"2147483647", Outcome::Read, 2147483647},
                                    {"-2147483648", Outcome::Read, -2147483647 - 1},
                                    {"2.5", Outcome::OutOfRange, 0},
                                    {"2147483648", Outcome::OutOfRange, 0},
                                    {"-2147483649", Outcome::OutOfRange, 0},
                                    {"18446744073709551615", Outcome::OutOfRange, 0},
                                    {"2147483648.0", Outcome::OutOfRange, 0},
                                    {"1e300", Outcome::OutOfRange, 0},
                                    {"-1e300", Outcome::OutOfRange, 0},
                                    {R"("7")", Outcome::WrongType, 0},
                                    {"true", Outcome::WrongType, 0},
                                    {"null", Outcome::WrongType, 0},
                                    {"[7]", Outcome::WrongType, 0},
                                });
  // -1 must be refused, not wrapped round to 4294967295.
  ExpectCases<uint32_t>("uint32", {
                                      {"256", Outcome::Read, 256u},
                                      {"4294967295", Outcome::Read, 4294967295u},
                                      {"-1", Outcome::OutOfRange, 0u},
                                      {"4294967296", Outcome::OutOfRange, 0u},
                                  });
  // 9223372036854775808 is 2^63, one past the largest int64. The largest int64 itself rounds up to
  // 2^63 as a double, so the form with .0 catches a range check that compares in double.
  ExpectCases<int64_t>("int64", {
                                    {"-9223372036854775808", Outcome::Read, INT64_MIN},
                                    {"9223372036854775808", Outcome::OutOfRange, 0},
                                    {"9223372036854775808.0", Outcome::OutOfRange, 0},
                                });
  // For floats lost precision is accepted and only range refuses: 18446744073709551615 is read as
  // the nearest float, 2^64, but 1e300 lies beyond the largest float, about 3.4e38.
  ExpectCases<float>("float", {
                                  {"0.25", Outcome::Read, 0.25f},
                                  {"-3", Outcome::Read, -3.0f},
                                  {"18446744073709551615", Outcome::Read, 18446744073709551615.0f},
                                  {"3.0e38", Outcome::Read, 3.0e38f},
                                  {"1e300", Outcome::OutOfRange, 0.0f},
                                  {"-1e300", Outcome::OutOfRange, 0.0f},
                                  {R"("0.25")", Outcome::WrongType, 0.0f},
                                  {"{}", Outcome::WrongType, 0.0f},
                              });
  ExpectCases<double>("double", {{"1e300", Outcome::Read, 1e300}});
}

TEST(JsonNumber, AbsentKeyGivesTheFallbackAndANonObjectIsRefused) {
  const nlohmann::json object = nlohmann::json::parse(R"({"other": 1})");
  EXPECT_EQ(JsonNumberOr(object, "field", 12), 12);
  EXPECT_EQ(JsonNumberOr(object, "field", 0.5f), 0.5f);
  // The fallback's type picks the type read, here unsigned.
  EXPECT_EQ(JsonNumberOr(object, "field", 1u << 8), 256u);
  EXPECT_THROW(JsonNumberOr(nlohmann::json::array(), "field", 12), nlohmann::json::type_error);
}

}  // namespace
}  // namespace vox
