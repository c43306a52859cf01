#pragma once

#include <libimagequant.h>
#include <omp.h>

#include <QString>

// Every libimagequant function the GIF export calls, reached through a table so that only a
// process that exports a GIF opens the library; and the thread count of the OpenMP runtime it
// runs on (its threads spin while they wait: beside the decoder's threads, one does the same
// work with far less processor time).
#define TANDREL_IMAGEQUANT_FUNCTIONS(X)                                                           \
    X(liq_attr_create) X(liq_attr_destroy) X(liq_set_max_colors) X(liq_set_speed)                \
    X(liq_set_quality) X(liq_image_create_rgba) X(liq_image_add_fixed_color)                     \
    X(liq_image_destroy) X(liq_image_quantize) X(liq_set_dithering_level)                        \
    X(liq_get_palette) X(liq_write_remapped_image) X(liq_result_destroy)                       \
    X(omp_set_num_threads)

namespace tandrel {

struct ImagequantApi {
#define TANDREL_IMAGEQUANT_SLOT(name) decltype(&::name) name = nullptr;
    TANDREL_IMAGEQUANT_FUNCTIONS(TANDREL_IMAGEQUANT_SLOT)
#undef TANDREL_IMAGEQUANT_SLOT
};

// Opens libimagequant on the first call (from any thread). Null when it cannot be opened;
// `error`, when given, then says why.
const ImagequantApi* loadImagequant(QString* error = nullptr);

// The opened library. Throws std::runtime_error when it cannot be opened.
const ImagequantApi& imagequant();

}  // namespace tandrel
