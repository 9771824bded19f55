/*
 * Owns the one shared header set, created on the first Shared() call.
 */
#include "game/net/HttpHeaders.h"

HttpHeaderSet& HttpHeaders::Shared() {
  static HttpHeaderSet set;
  return set;
}
