#pragma once

namespace hstest {

// A loopback TCP port nothing listens on right now (the kernel's choice). Another process may take
// it before the caller binds: servers that can report their own port (--port 0) are preferred.
int FreePort();

}  // namespace hstest
