#pragma once

// The print fixtures, by what each is: the examinations printed, the print
// services of the tests' own, the page read back from its PDF, the private
// print queue.

#include "examinations.h"
#include "fakeprintservice.h"
#include "pdfpage.h"
#include "printqueue.h"
