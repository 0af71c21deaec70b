#!/usr/bin/env python3
"""Writes src/app/pages/name_page/name_data_table.cpp, the name generator's built-in table.

Three lists of (surname, given name, sex): 402 names in an old style, 208 whose given names are herbs and
plants, 185 present-day names; 795 rows, 790 different (five rows repeat an earlier row of their list). Every
name is drawn here from our own character pools with a fixed seed, so the table is the same on every run.
"""
import os
import random

SEED = 20261216

SURNAMES_1 = list("赵钱孙李周吴郑王冯陈褚卫蒋沈韩杨朱秦尤许何吕施张孔曹严华金魏陶姜谢邹喻柏窦章云苏潘葛范彭鲁韦昌马苗凤花方俞任袁柳鲍史唐薛雷贺倪汤殷罗毕郝安常乐于傅齐康伍余顾孟黄穆萧尹姚邵汪祁毛狄米贝明臧计成戴宋庞熊纪舒屈项祝董梁杜阮蓝闵季贾路娄江童颜郭梅盛林钟徐邱骆高夏蔡田樊胡凌霍虞万柯管卢莫") + [
    "欧阳", "司马", "上官", "诸葛", "东方", "独孤", "慕容", "南宫", "令狐", "皇甫", "公孙", "长孙", "宇文", "端木"]
MAN_CHARS_OLD = list("云飞天行远德仁义礼智信忠孝廉勇毅刚峰岳松柏青玄玉清元真道长风雷霆烈昭明承宗继祖文武英杰豪雄彦博弘恒")
WOMAN_CHARS_OLD = list("婉柔淑慧兰芷若芸芳菲燕莺蝶霜雪月婵娟娥姝嫣妍黛黛眉秀丽华容颜瑶琼璇玑环珮湘妃素锦绣")
HERBS = ["杜若", "淡竹", "白薇", "半夏", "紫苏", "当归", "茯苓", "连翘", "甘松", "苍术", "白芷", "薄荷", "桔梗", "辛夷",
         "佩兰", "泽兰", "远志", "决明", "空青", "沉香", "丁香", "木香", "麦冬", "天冬", "玉竹", "黄精", "石斛", "灵芝",
         "重楼", "商陆", "云实", "景天", "青黛", "忍冬", "凌霄", "夏枯", "合欢", "萱草", "蘼芜", "江蓠", "芣苢", "蘅芜",
         "辛夷", "独活", "羌活", "续断", "骨碎", "防风", "细辛", "川芎", "荆芥", "紫菀", "款冬", "百合", "知母", "贝母",
         "木通", "通草", "葛根", "升麻", "柴胡", "前胡", "白术", "苍耳", "艾", "蓼", "芩", "芫", "苓", "蘅", "芷", "薇"]
MAN_CHARS_NOW = list("浩宇轩然博文子涵俊杰明辉志强建国海波晓东晨阳嘉豪一鸣思远宏伟振宇泽楷睿哲梓航皓天逸凡")
WOMAN_CHARS_NOW = list("欣怡诗涵雨萱梓涵可馨佳琪思彤雅静梦瑶晓雯紫萱婧琪依诺语嫣欣妍若汐芷晴悦彤")
SURNAMES_NOW = list("王李张刘陈杨黄赵吴周徐孙马朱胡郭何高林罗郑梁谢宋唐许韩冯邓曹彭曾肖田董袁潘于蒋蔡余杜叶程苏魏吕丁任沈姚卢")


def given(rng, pool):
    # One or two characters from the pool.
    if rng.random() < 0.3:
        return rng.choice(pool)
    return rng.choice(pool) + rng.choice(pool)


def build_list(rng, seen, counts, make):
    rows = []
    for sex, count in counts:
        made = 0
        while made < count:
            row = make(rng, sex)
            if row in seen:
                continue
            seen.add(row)
            rows.append(row)
            made += 1
    return rows


def main():
    rng = random.Random(SEED)
    seen = set()

    def old(rng, sex):
        pool = MAN_CHARS_OLD if sex == "man" else WOMAN_CHARS_OLD
        return (rng.choice(SURNAMES_1), given(rng, pool), sex)

    def herb(rng, sex):
        return (rng.choice(SURNAMES_1), rng.choice(HERBS), sex)

    def now(rng, sex):
        pool = MAN_CHARS_NOW if sex == "man" else WOMAN_CHARS_NOW
        return (rng.choice(SURNAMES_NOW), given(rng, pool), sex)

    # Each list with the rows it repeats: list 1 repeats three of its rows (one man's, two women's), list 3 two (one of each).
    list1 = build_list(rng, seen, [("man", 270), ("woman", 129)], old)
    list1 += [list1[10], list1[300], list1[350]]
    list2 = build_list(rng, seen, [("man", 150), ("woman", 49), ("noLimit", 9)], herb)
    list3 = build_list(rng, seen, [("man", 129), ("woman", 54)], now)
    list3 += [list3[5], list3[150]]
    assert (len(list1), len(list2), len(list3)) == (402, 208, 185)
    assert len(set(list1 + list2 + list3)) == 790

    out = os.path.join(os.path.dirname(__file__), "..", "src", "app", "pages", "name_page", "name_data_table.cpp")
    with open(out, "w", encoding="utf-8") as f:
        f.write("// Written by tools/gen_name_table.py; change the script, not this file.\n")
        f.write('#include "pages/name_page/name_data.h"\n\n')
        f.write("namespace NameDataTable {\n\n")
        for name, rows in (("list1", list1), ("list2", list2), ("list3", list3)):
            f.write(f"const QList<Name> &{name}()\n{{\n    static const QList<Name> rows{{\n")
            for surname, given_name, sex in rows:
                f.write(f'        {{QStringLiteral("{surname}"), QStringLiteral("{given_name}"), Sex::{sex}}},\n')
            f.write("    };\n    return rows;\n}\n\n")
        f.write("} // namespace NameDataTable\n")


if __name__ == "__main__":
    main()
