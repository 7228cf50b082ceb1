/*
 * Sends one fixed banner to the caller's console, whatever the step selected.
 */
#include "driver/enumeration_trace.h"

namespace annotate {

void trace_enumeration(platform::Console& console) {
  console.label("☆☆☆☆☆☆☆编程顺序： 3， 对字符串文件str中的冒号标志序号进行预处理 ☆☆☆☆☆☆☆☆");
}

}  // namespace annotate
