// The exchange library for external transformations, installed as <dimline/exchange.h>: the
// drawing state the host sends and the commands that answer it (TJGdata), the entity records,
// the outcome of reading and writing a file, and the text helpers an answer needs. Each header
// included here is public and declares in namespace dimline only the names docs/library.md
// lists; what they need besides lives in namespace dimline::detail, in the headers they include
// in turn (installed under detail/), and may change.
#pragma once

#include "host/jg_data.h"
#include "host/jww_records.h"
#include "io/number_read.h"
#include "io/number_write.h"
#include "util/encoding.h"
#include "util/file_result.h"
