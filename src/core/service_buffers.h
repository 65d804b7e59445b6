// Byte encodings of the Services API requests, and the assembly of an error
// message from the client library's status texts.
#pragma once
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// A request that cannot be encoded; raised before anything is sent.
class EncodingError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

// Service parameter buffer from "name=value" lines ("user_name", "password").
// With utf8FileName the buffer ends in isc_spb_utf8_filename, an item without
// a value: the service manager then reads the database names that follow in
// UTF-8 instead of the client's code page.
std::string buildServiceParameterBuffer(const std::vector<std::string>& params, bool utf8FileName = false);

// Start request of the database-properties action setting the access mode.
std::string buildAccessModeRequest(std::string_view databaseName, bool readOnly);

// Start request of the statistics action for the database's header page
// alone (gstat -h): the header's lines come back through queries.
std::string buildHeaderStatisticsRequest(std::string_view databaseName);

// The receive items of a query for the next line of a service's output.
std::string serviceLineQueryItems();

// The line in a query's answer to serviceLineQueryItems(); nothing once the
// output has ended (an empty line), or where the answer holds no line.
std::optional<std::string> decodeServiceLine(std::string_view answer);

// Joins the status texts with CR LF (unless the message already ends in LF)
// and removes one final full stop.
std::string joinStatusTexts(const std::vector<std::string>& texts);

}  // namespace core
