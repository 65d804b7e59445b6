// TIBStatisticalService: the statistics component, asked here for the
// database's header page alone (gstat -h), whose lines it hands out one by
// one as the service manager returns them. The server reads the file; the
// program never opens it. Every failed step raises.
#pragma once
#include <string>

#include "service/ib_custom_service.h"

namespace service {

class TIBStatisticalService : public TIBCustomService {
 public:
  // Made with no owner. Binds the process's client library on first use;
  // throws if it cannot.
  TIBStatisticalService();
  explicit TIBStatisticalService(ClientBinding& binding);

  // Starts the statistics action for DatabaseName's header page.
  void ServiceStart();

  // The next line of the output, "" once it has ended; Eof is true from then on.
  std::string GetNextLine();
  bool Eof() const { return eof_; }

 private:
  bool eof_ = false;
};

}  // namespace service
