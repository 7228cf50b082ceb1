#!/usr/bin/env python3
"""Writes the benchmark inputs of this directory (GBK, at most 1000 bytes each,
cut after a blank so that no token is split):

  library.txt  sentences of the grammar library, three blanks between tokens
  mixed.txt    sentences as a tagger writes them: commas, brackets, quotations,
               colons introducing enumerations whose items begin lines
  worst.txt    one-letter words, brackets and quotation marks everywhere,
               blank runs of every length (every gap marker)
"""
import random

LIMIT = 1000


def fit(text):
    data = text.encode('gbk')
    if len(data) <= LIMIT:
        return data
    cut = LIMIT
    while data[cut - 1] not in b' \r\n':
        cut -= 1
    return data[:cut]


def library():
    sentence = '我/rr   吃/v   了/ule   一/m   个/q   苹果/n   。/wj   '
    return sentence * (LIMIT // len(sentence.encode('gbk')))


MIXED = (
    '中国/ns 政府/n 高度/d 重视/v 环境/n 保护/vn ，/wd 对/p 各/rz 地区/n 提出/v 了/ule 三/m 项/q 要求/n ：/wm\r\n'
    '①/m      节约/v 能源/n ，/wd 减少/v 浪费/vn ；/wf\r\n'
    '②/m      控制/v 污染/vn ，/wd 治理/v 河流/n ；/wf\r\n'
    '③/m      保护/v “/wyz 绿水青山/l ”/wyy 。/wj\r\n'
    '他/rr 在/p 会上/s 说/v ：/wm “/wyz 我们/rr 一定/d 要/v 按时/d 完成/v 这/rzv 项/q 任务/n ！/wt ”/wyy\r\n'
    '这次/r 会议/n （/wkz 第三/m 次/qv ）/wky 在/p 北京/ns 召开/v ，/wd 代表/n 们/k 认真/ad 讨论/v 了/ule 报告/n 。/wj\r\n'
    '《/wkz 人民日报/nz 》/wky 发表/v 评论/n ，/wd 指出/v 改革/vn 是/vshi 发展/vn 的/ude1 动力/n 。/wj\r\n'
    '你/rr   去/v   买/v   一个/mq   苹果/n   ！/wt   我/rr   吃/v   了/ule   一/m   个/q   苹果/n   。/wj\r\n'
    '学生/n 们/k 问/v ：/wm “/wyz 考试/vn 什么/ry 时候/n 开始/v ？/ww ”/wyy 老师/n 回答/v ：/wm “/wyz 明天/t 上午/t 。/wj ”/wyy\r\n'
    '要求/v ：/wm\r\n'
    '⒈/m      准时/ad 到达/v 会场/n ；/wf\r\n'
    '⒉/m   会议/n 期间/f 关闭/v 手机/n 。/wj\r\n'
    '他们/rr 把/pba 书/n 放/v 在/p 桌子/n 上/f ，/wd 然后/c 离开/v 了/ule 教室/n 。/wj\r\n'
    '同学/n 们/k 说/v ：/wm “/wyz 这/rzv 本/q 书/n 很/d 好/a 。/wj ”/wyy\r\n'
)


def worst():
    rng = random.Random(14)
    words = ['a/n', 'b/v', 'c/a', 'd/d', 'e/m', 'f/q', 'g/r', 'h/p', 'i/u', 'j/c']
    opens = ['（/wkz', '[/wkz', '【/wkz', '{/wkz', '《/wkz', '“/wyz']
    closes = ['）/wky', ']/wky', '】/wky', '}/wky', '》/wky', '”/wyy']
    ends = ['。/wj', '？/ww', '！/wt', '，/wd', '：/wm', '；/wf']
    out = ''
    while len(out.encode('gbk')) < LIMIT + 100:
        k = rng.randrange(10)
        if k < 2:
            out += rng.choice(opens)
        elif k < 4:
            out += rng.choice(closes)
        elif k < 5:
            out += rng.choice(ends)
        else:
            out += rng.choice(words)
        out += ' ' * rng.choice([1, 1, 2, 3, 4, 5, 6, 7, 8, 10, 12])
    return out


for name, text in [('library.txt', library()), ('mixed.txt', MIXED), ('worst.txt', worst())]:
    with open(name, 'wb') as f:
        f.write(fit(text))
