// The 命令サイクル view's picture and layout for the page.
#pragma once

#include "core/cycle/cycle_picture.h"
#include "web/convert.h"

namespace pelmora::web {

// {index, count, heading, sentence, boxes: {programCounter, operationCode,
//  instructionAddress, decoder, alu, accumulator, addressBus, dataBus:
//  {title, value, lit}}, strip: [{address, text, tag, lit, gapBefore}]}
val CyclePictureObject(const CyclePicture& picture);

}  // namespace pelmora::web
