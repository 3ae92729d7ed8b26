#pragma once

// trunc(n × x) and trunc(n / x) with the product or quotient first rounded to a
// 64-bit significand, as the x87's extended precision rounds it. Results beyond
// the 32-bit range are held at its ends; a quotient by zero gives one of the ends.
namespace ExtendedTrunc {

int Product(int n, double x);
int Quotient(int n, double x);

// The same results from double arithmetic with an exact correction step, for
// compilers whose long double is not the 80-bit format (MSVC's is double).
int CorrectedProduct(int n, double x);
int CorrectedQuotient(int n, double x);

} // namespace ExtendedTrunc
