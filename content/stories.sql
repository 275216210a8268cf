-- Story scripts, played row by row: one before stage 1 and one after the last stage of every area.
-- A third or fourth character stands beside the one on its side: the crow, small, 100 further in, in front of
-- the speaker's feet with its bubble on screen; the others 100 further out (not 140), which leaves their faces
-- on a 320-point screen.
-- Columns after the stage: isStart, pos (0 left, 1 right), margin_x, margin_y, move (0 speak, 1 in from
-- the right, 2 in from the left, 3 out right, 4 out left), together, picture, character, name, bubble, text.

-- before world 1 area 1 stage 1
INSERT INTO story(world_no, area_no, stage_no, isStart, pos, margin_x, margin_y, move_type, next_together,
                  image_file, tag, name, fukidashi, message) VALUES
  (1, 1, 1, 1, 0,    0, 0, 2, 0, 'chara01_1.png',  1, '噗噗', 0, ''),
  (1, 1, 1, 1, 0,    0, 0, 0, 0, 'chara01_2.png',  1, '噗噗', 0, '今天的雪好软呀！/我要堆一只超大的雪猪！'),
  (1, 1, 1, 1, 1,    0, 0, 1, 0, 'chara02_1.png',  2, '猪妈妈', 0, ''),
  (1, 1, 1, 1, 1,    0, 0, 0, 0, 'chara02_1.png',  2, '猪妈妈', 0, '噗噗，别玩太久哦，/小鼻子都冻红啦。'),
  (1, 1, 1, 1, 1, -100, 0, 1, 0, 'chara11_1.png', 11, '乌鸦', 0, ''),
  (1, 1, 1, 1, 1, -100, 0, 0, 0, 'chara11_1.png', 11, '乌鸦', 1, 'fukidashi01.png'),
  (1, 1, 1, 1, 1, -100, 0, 0, 0, 'chara11_1.png', 11, '乌鸦', 0, '急件！急件！/南方冲绳的金猪爷爷/寄来了一封信！'),
  (1, 1, 1, 1, 0,    0, 0, 0, 0, 'chara01_3.png',  1, '噗噗', 1, 'fukidashi10.png'),
  (1, 1, 1, 1, 1,    0, 0, 0, 0, 'chara02_3.png',  2, '猪妈妈', 0, '金猪爷爷？就是那位/传说中会做金罐的/老爷爷？'),
  (1, 1, 1, 1, 1, -100, 0, 0, 0, 'chara11_2.png', 11, '乌鸦', 0, '信上说：谁能一路/带着笑容来到冲绳，/就请他参加金罐宴会！'),
  (1, 1, 1, 1, 0,    0, 0, 0, 0, 'chara01_2.png',  1, '噗噗', 0, '我要去！我要去！/一路上把大家都逗笑！'),
  (1, 1, 1, 1, 1,    0, 0, 0, 0, 'chara02_2.png',  2, '猪妈妈', 0, '那先在农场里练练/消消乐的本领吧。/三只一样的排成一排！'),
  (1, 1, 1, 1, 1, -100, 0, 3, 0, 'chara11_1.png', 11, '乌鸦', 0, ''),
  (1, 1, 1, 1, 0,    0, 0, 0, 0, 'chara01_2.png',  1, '噗噗', 1, 'fukidashi07.png');

-- before world 1 area 1 stage 3
INSERT INTO story(world_no, area_no, stage_no, isStart, pos, margin_x, margin_y, move_type, next_together,
                  image_file, tag, name, fukidashi, message) VALUES
  (1, 1, 3, 1, 1,    0, 0, 1, 0, 'chara08_1.png',  8, '农场主', 0, ''),
  (1, 1, 3, 1, 1,    0, 0, 0, 0, 'chara08_1.png',  8, '农场主', 0, '噗噗，今天的练习/有新花样哦。'),
  (1, 1, 3, 1, 1,    0, 0, 0, 0, 'chara08_2.png',  8, '农场主', 0, '四只一样的猪/排成一排，就会/冲出一头野猪！'),
  (1, 1, 3, 1, 0,    0, 0, 0, 0, 'chara01_3.png',  1, '噗噗', 1, 'fukidashi10.png'),
  (1, 1, 3, 1, 0,    0, 0, 0, 0, 'chara01_2.png',  1, '噗噗', 0, '野猪！好威风！'),
  (1, 1, 3, 1, 1,    0, 0, 3, 0, 'chara08_1.png',  8, '农场主', 0, '');

-- after world 1 area 1 stage 6
INSERT INTO story(world_no, area_no, stage_no, isStart, pos, margin_x, margin_y, move_type, next_together,
                  image_file, tag, name, fukidashi, message) VALUES
  (1, 1, 6, 0, 0,    0, 0, 0, 0, 'chara01_2.png',  1, '噗噗', 0, '北海道的关卡/全部通过啦！'),
  (1, 1, 6, 0, 0, -100, 0, 2, 0, 'chara04_1.png',  4, '小白', 0, ''),
  (1, 1, 6, 0, 0, -100, 0, 0, 0, 'chara04_1.png',  4, '小白', 0, '噗噗！听说你要去冲绳？/带上我嘛，我也想去！'),
  (1, 1, 6, 0, 0,    0, 0, 0, 0, 'chara01_2.png',  1, '噗噗', 1, 'fukidashi03.png'),
  (1, 1, 6, 0, 0,    0, 0, 0, 0, 'chara01_2.png',  1, '噗噗', 0, '好呀小白！两只小猪/一起走更开心！'),
  (1, 1, 6, 0, 1,    0, 0, 1, 0, 'chara03_1.png',  3, '猪爸爸', 0, ''),
  (1, 1, 6, 0, 1,    0, 0, 0, 0, 'chara03_1.png',  3, '猪爸爸', 0, '南边的路可不好走，/听说大灰狼在到处/抓小猪关进笼子。'),
  (1, 1, 6, 0, 0, -100, 0, 0, 0, 'chara04_3.png',  4, '小白', 1, 'fukidashi06.png'),
  (1, 1, 6, 0, 1,    0, 0, 0, 0, 'chara03_1.png',  3, '猪爸爸', 0, '遇到笼子，就把同种的/猪凑成一排，/笼子就会打开。'),
  (1, 1, 6, 0, 0,    0, 0, 0, 0, 'chara01_2.png',  1, '噗噗', 0, '记住啦！/出发去东北！'),
  (1, 1, 6, 0, 1,    0, 0, 3, 0, 'chara03_1.png',  3, '猪爸爸', 0, '');

-- before world 1 area 2 stage 1
INSERT INTO story(world_no, area_no, stage_no, isStart, pos, margin_x, margin_y, move_type, next_together,
                  image_file, tag, name, fukidashi, message) VALUES
  (1, 2, 1, 1, 0, -100, 0, 0, 0, 'chara04_3.png',  4, '小白', 0, '好冷……东北的风/比北海道还调皮。'),
  (1, 2, 1, 1, 1,    0, 0, 1, 0, 'chara05_1.png',  5, '黑豆', 0, ''),
  (1, 2, 1, 1, 1,    0, 0, 0, 0, 'chara05_1.png',  5, '黑豆', 0, '喂，小不点们。/前面村子里的猪/被关进笼子了。'),
  (1, 2, 1, 1, 0,    0, 0, 0, 0, 'chara01_3.png',  1, '噗噗', 1, 'fukidashi10.png'),
  (1, 2, 1, 1, 0,    0, 0, 0, 0, 'chara01_3.png',  1, '噗噗', 0, '是大灰狼干的吗？'),
  (1, 2, 1, 1, 1,    0, 0, 0, 0, 'chara05_1.png',  5, '黑豆', 0, '嗯。我叫黑豆。/一个人救不过来，/你们来帮把手。'),
  (1, 2, 1, 1, 0, -100, 0, 0, 0, 'chara04_2.png',  4, '小白', 0, '黑豆大哥好酷！'),
  (1, 2, 1, 1, 1,    0, 0, 0, 0, 'chara05_1.png',  5, '黑豆', 1, 'fukidashi04.png'),
  (1, 2, 1, 1, 1,    0, 0, 0, 0, 'chara05_1.png',  5, '黑豆', 0, '……别夸了，走吧。'),
  (1, 2, 1, 1, 1,    0, 0, 3, 1, 'chara05_1.png',  5, '黑豆', 0, ''),
  (1, 2, 1, 1, 0, -100, 0, 4, 1, 'chara04_1.png',  4, '小白', 0, ''),
  (1, 2, 1, 1, 0,    0, 0, 4, 0, 'chara01_1.png',  1, '噗噗', 0, '');

-- before world 1 area 2 stage 2
INSERT INTO story(world_no, area_no, stage_no, isStart, pos, margin_x, margin_y, move_type, next_together,
                  image_file, tag, name, fukidashi, message) VALUES
  (1, 2, 2, 1, 1,    0, 0, 0, 0, 'chara05_1.png',  5, '黑豆', 0, '看，就是这些笼子。/里面的猪都吓坏了。'),
  (1, 2, 2, 1, 0, -100, 0, 0, 0, 'chara04_3.png',  4, '小白', 1, 'fukidashi06.png'),
  (1, 2, 2, 1, 0, -100, 0, 0, 0, 'chara04_3.png',  4, '小白', 0, '好可怜……'),
  (1, 2, 2, 1, 0,    0, 0, 0, 0, 'chara01_2.png',  1, '噗噗', 0, '和笼子里的猪同种的/猪凑成一排，/笼子就会打开！'),
  (1, 2, 2, 1, 1,    0, 0, 0, 0, 'chara05_2.png',  5, '黑豆', 0, '没错。把笼子/全部打开就算赢。');

-- after world 1 area 2 stage 6
INSERT INTO story(world_no, area_no, stage_no, isStart, pos, margin_x, margin_y, move_type, next_together,
                  image_file, tag, name, fukidashi, message) VALUES
  (1, 2, 6, 0, 0,    0, 0, 0, 0, 'chara01_2.png',  1, '噗噗', 0, '藏王的笼子/全都打开啦！'),
  (1, 2, 6, 0, 1,  100, 0, 1, 0, 'chara10_1.png', 10, '大灰狼', 0, ''),
  (1, 2, 6, 0, 1,  100, 0, 0, 0, 'chara10_1.png', 10, '大灰狼', 0, '哼哼，坏我好事的/就是你们这些小猪？'),
  (1, 2, 6, 0, 0,    0, 0, 0, 0, 'chara01_3.png',  1, '噗噗', 1, 'fukidashi01.png'),
  (1, 2, 6, 0, 1,  100, 0, 0, 0, 'chara10_1.png', 10, '大灰狼', 0, '金罐是我的！/谁也别想去/冲绳的宴会！'),
  (1, 2, 6, 0, 1,    0, 0, 0, 0, 'chara05_1.png',  5, '黑豆', 0, '想抢金罐？/先问问我们/答不答应！'),
  (1, 2, 6, 0, 1,  100, 0, 0, 0, 'chara10_1.png', 10, '大灰狼', 1, 'fukidashi05.png'),
  (1, 2, 6, 0, 1,  100, 0, 0, 0, 'chara10_1.png', 10, '大灰狼', 0, '哼！走着瞧！'),
  (1, 2, 6, 0, 1,  100, 0, 3, 0, 'chara10_1.png', 10, '大灰狼', 0, ''),
  (1, 2, 6, 0, 0,    0, 0, 0, 0, 'chara01_3.png',  1, '噗噗', 0, '他……好像很生气。'),
  (1, 2, 6, 0, 1,    0, 0, 0, 0, 'chara05_2.png',  5, '黑豆', 0, '别怕。我留下来守着/东北，你们继续南下。'),
  (1, 2, 6, 0, 1,    0, 0, 3, 0, 'chara05_1.png',  5, '黑豆', 0, '');

-- before world 1 area 3 stage 1
INSERT INTO story(world_no, area_no, stage_no, isStart, pos, margin_x, margin_y, move_type, next_together,
                  image_file, tag, name, fukidashi, message) VALUES
  (1, 3, 1, 1, 0, -100, 0, 0, 0, 'chara04_2.png',  4, '小白', 0, '哇，东京好大！/到处都是高楼！'),
  (1, 3, 1, 1, 1,    0, 0, 1, 0, 'chara09_1.png',  9, '狐狸', 0, ''),
  (1, 3, 1, 1, 1,    0, 0, 0, 0, 'chara09_2.png',  9, '狐狸', 0, '嘻嘻，乡下来的小猪？/送你们一份见面礼！'),
  (1, 3, 1, 1, 1,    0, 0, 0, 0, 'chara09_2.png',  9, '狐狸', 1, 'fukidashi07.png'),
  (1, 3, 1, 1, 0, -100, 0, 0, 0, 'chara04_3.png',  4, '小白', 0, '好臭！这、这是粪！？'),
  (1, 3, 1, 1, 1,    0, 0, 0, 0, 'chara09_2.png',  9, '狐狸', 0, '大灰狼大人说了，/要把路全都堵上。/拜拜～'),
  (1, 3, 1, 1, 1,    0, 0, 3, 0, 'chara09_1.png',  9, '狐狸', 0, ''),
  (1, 3, 1, 1, 0,    0, 0, 0, 0, 'chara01_1.png',  1, '噗噗', 0, '粪旁边的猪消掉，/粪就会跟着消失。/我们来打扫吧！'),
  (1, 3, 1, 1, 0,    0, 0, 4, 1, 'chara01_1.png',  1, '噗噗', 0, ''),
  (1, 3, 1, 1, 0, -100, 0, 4, 0, 'chara04_1.png',  4, '小白', 0, '');

-- after world 1 area 3 stage 7
INSERT INTO story(world_no, area_no, stage_no, isStart, pos, margin_x, margin_y, move_type, next_together,
                  image_file, tag, name, fukidashi, message) VALUES
  (1, 3, 7, 0, 1,    0, 0, 0, 0, 'chara09_3.png',  9, '狐狸', 0, '怎么可能……/我的粪全被清光了？'),
  (1, 3, 7, 0, 0,    0, 0, 0, 0, 'chara01_1.png',  1, '噗噗', 0, '狐狸，你为什么/要帮大灰狼呢？'),
  (1, 3, 7, 0, 1,    0, 0, 0, 0, 'chara09_1.png',  9, '狐狸', 0, '……因为他请我/吃肉包子。'),
  (1, 3, 7, 0, 0, -100, 0, 0, 0, 'chara04_3.png',  4, '小白', 1, 'fukidashi02.png'),
  (1, 3, 7, 0, 0, -100, 0, 0, 0, 'chara04_3.png',  4, '小白', 0, '就为了肉包子！？'),
  (1, 3, 7, 0, 1,    0, 0, 0, 0, 'chara09_3.png',  9, '狐狸', 1, 'fukidashi06.png'),
  (1, 3, 7, 0, 1,    0, 0, 0, 0, 'chara09_1.png',  9, '狐狸', 0, '哼！下次可不会/让你们这么顺利！'),
  (1, 3, 7, 0, 1,    0, 0, 3, 0, 'chara09_1.png',  9, '狐狸', 0, ''),
  (1, 3, 7, 0, 0,    0, 0, 0, 0, 'chara01_2.png',  1, '噗噗', 0, '下一站是中部，/可以看到富士山哦！');

-- before world 1 area 4 stage 1
INSERT INTO story(world_no, area_no, stage_no, isStart, pos, margin_x, margin_y, move_type, next_together,
                  image_file, tag, name, fukidashi, message) VALUES
  (1, 4, 1, 1, 0, -100, 0, 0, 0, 'chara04_3.png',  4, '小白', 0, '阿嚏！阿嚏！'),
  (1, 4, 1, 1, 0,    0, 0, 0, 0, 'chara01_3.png',  1, '噗噗', 1, 'fukidashi10.png'),
  (1, 4, 1, 1, 1,    0, 0, 1, 0, 'chara17_1.png', 17, '仙鹤', 0, ''),
  (1, 4, 1, 1, 1,    0, 0, 0, 0, 'chara17_1.png', 17, '仙鹤', 0, '山里正流行猪流感，/一只传一只，/传得可快了。'),
  (1, 4, 1, 1, 0,    0, 0, 0, 0, 'chara01_3.png',  1, '噗噗', 0, '那怎么办？'),
  (1, 4, 1, 1, 1,    0, 0, 0, 0, 'chara17_1.png', 17, '仙鹤', 0, '流感猪旁边的猪消掉，/它就会好起来。/要赶在它传开之前！'),
  (1, 4, 1, 1, 0, -100, 0, 0, 0, 'chara04_1.png',  4, '小白', 0, '我、我没事……/只是鼻子有点痒。'),
  (1, 4, 1, 1, 1,    0, 0, 0, 0, 'chara17_2.png', 17, '仙鹤', 0, '那就好。我在白川乡/等你们，慢慢来。'),
  (1, 4, 1, 1, 1,    0, 0, 3, 0, 'chara17_1.png', 17, '仙鹤', 0, '');

-- after world 1 area 4 stage 7
INSERT INTO story(world_no, area_no, stage_no, isStart, pos, margin_x, margin_y, move_type, next_together,
                  image_file, tag, name, fukidashi, message) VALUES
  (1, 4, 7, 0, 1,    0, 0, 0, 0, 'chara17_2.png', 17, '仙鹤', 0, '流感都退了。/谢谢你们，小猪们。'),
  (1, 4, 7, 0, 0, -100, 0, 0, 0, 'chara04_2.png',  4, '小白', 1, 'fukidashi09.png'),
  (1, 4, 7, 0, 1,    0, 0, 0, 0, 'chara17_2.png', 17, '仙鹤', 0, '送你们一阵顺风，/往关西飞吧！'),
  (1, 4, 7, 0, 1,    0, 0, 3, 1, 'chara17_1.png', 17, '仙鹤', 0, ''),
  (1, 4, 7, 0, 0,    0, 0, 0, 0, 'chara01_2.png',  1, '噗噗', 1, 'fukidashi07.png'),
  (1, 4, 7, 0, 0,    0, 0, 0, 0, 'chara01_2.png',  1, '噗噗', 0, '关西有好多好吃的！/章鱼烧！大阪烧！');

-- before world 1 area 5 stage 1
INSERT INTO story(world_no, area_no, stage_no, isStart, pos, margin_x, margin_y, move_type, next_together,
                  image_file, tag, name, fukidashi, message) VALUES
  (1, 5, 1, 1, 1,    0, 0, 1, 0, 'chara06_1.png',  6, '野猪大叔', 0, ''),
  (1, 5, 1, 1, 1,    0, 0, 0, 0, 'chara06_2.png',  6, '野猪大叔', 0, '来得正好！大叔的/章鱼烧店正缺人手！'),
  (1, 5, 1, 1, 1,    0, 0, 0, 0, 'chara06_1.png',  6, '野猪大叔', 0, '客人点了好多份，/帮我把指定的猪/凑齐送过去吧！'),
  (1, 5, 1, 1, 0, -100, 0, 0, 0, 'chara04_3.png',  4, '小白', 0, '指定的猪？'),
  (1, 5, 1, 1, 0,    0, 0, 0, 0, 'chara01_1.png',  1, '噗噗', 0, '画面下面写着要消/哪种猪、消多少。/包在我们身上！'),
  (1, 5, 1, 1, 1,    0, 0, 0, 0, 'chara06_2.png',  6, '野猪大叔', 0, '好样的！忙完了/请你们吃章鱼烧！');

-- after world 1 area 5 stage 7
INSERT INTO story(world_no, area_no, stage_no, isStart, pos, margin_x, margin_y, move_type, next_together,
                  image_file, tag, name, fukidashi, message) VALUES
  (1, 5, 7, 0, 1,    0, 0, 0, 0, 'chara06_2.png',  6, '野猪大叔', 0, '生意太好啦！来，/热乎乎的章鱼烧！'),
  (1, 5, 7, 0, 0, -100, 0, 0, 0, 'chara04_2.png',  4, '小白', 1, 'fukidashi03.png'),
  (1, 5, 7, 0, 0,    0, 0, 0, 0, 'chara01_2.png',  1, '噗噗', 0, '好烫好烫……/好好吃！'),
  (1, 5, 7, 0, 1,  100, 0, 1, 0, 'chara09_3.png',  9, '狐狸', 0, ''),
  (1, 5, 7, 0, 1,  100, 0, 0, 0, 'chara09_3.png',  9, '狐狸', 0, '……能、能分我/一个吗？'),
  (1, 5, 7, 0, 1,    0, 0, 0, 0, 'chara06_2.png',  6, '野猪大叔', 0, '哈哈，肚子饿的/都是客人，拿去吧！'),
  (1, 5, 7, 0, 1,  100, 0, 0, 0, 'chara09_2.png',  9, '狐狸', 1, 'fukidashi11.png'),
  (1, 5, 7, 0, 1,  100, 0, 0, 0, 'chara09_1.png',  9, '狐狸', 0, '你们……真好。/大灰狼要在中国地方/竖起栅栏，小心！'),
  (1, 5, 7, 0, 1,  100, 0, 3, 1, 'chara09_1.png',  9, '狐狸', 0, ''),
  (1, 5, 7, 0, 1,    0, 0, 3, 0, 'chara06_1.png',  6, '野猪大叔', 0, '');

-- before world 1 area 6 stage 1
INSERT INTO story(world_no, area_no, stage_no, isStart, pos, margin_x, margin_y, move_type, next_together,
                  image_file, tag, name, fukidashi, message) VALUES
  (1, 6, 1, 1, 0, -100, 0, 0, 0, 'chara04_3.png',  4, '小白', 0, '路上全是/木头栅栏！'),
  (1, 6, 1, 1, 1,    0, 0, 1, 0, 'chara10_1.png', 10, '大灰狼', 0, ''),
  (1, 6, 1, 1, 1,    0, 0, 0, 0, 'chara10_2.png', 10, '大灰狼', 0, '哈哈哈！栅栏挡路，/看你们怎么过去！'),
  (1, 6, 1, 1, 0,    0, 0, 0, 0, 'chara01_1.png',  1, '噗噗', 0, '栅栏下的猪消掉，/栅栏就会一起坏掉。'),
  (1, 6, 1, 1, 0,    0, 0, 0, 0, 'chara01_2.png',  1, '噗噗', 0, '一根一根拆给你看！'),
  (1, 6, 1, 1, 1,    0, 0, 0, 0, 'chara10_3.png', 10, '大灰狼', 1, 'fukidashi05.png'),
  (1, 6, 1, 1, 1,    0, 0, 3, 0, 'chara10_1.png', 10, '大灰狼', 0, '');

-- after world 1 area 6 stage 6
INSERT INTO story(world_no, area_no, stage_no, isStart, pos, margin_x, margin_y, move_type, next_together,
                  image_file, tag, name, fukidashi, message) VALUES
  (1, 6, 6, 0, 0, -100, 0, 0, 0, 'chara04_2.png',  4, '小白', 0, '栅栏全拆完啦！'),
  (1, 6, 6, 0, 1,    0, 0, 1, 0, 'chara11_1.png', 11, '乌鸦', 0, ''),
  (1, 6, 6, 0, 1,    0, 0, 0, 0, 'chara11_1.png', 11, '乌鸦', 0, '金猪爷爷的口信！/四国的乌龟老师/知道时间的秘密。'),
  (1, 6, 6, 0, 0,    0, 0, 0, 0, 'chara01_1.png',  1, '噗噗', 1, 'fukidashi02.png'),
  (1, 6, 6, 0, 1,    0, 0, 0, 0, 'chara11_2.png', 11, '乌鸦', 0, '去找他吧，嘎！'),
  (1, 6, 6, 0, 1,    0, 0, 3, 0, 'chara11_1.png', 11, '乌鸦', 0, '');

-- before world 1 area 7 stage 1
INSERT INTO story(world_no, area_no, stage_no, isStart, pos, margin_x, margin_y, move_type, next_together,
                  image_file, tag, name, fukidashi, message) VALUES
  (1, 7, 1, 1, 1,    0, 0, 1, 0, 'chara19_1.png', 19, '乌龟', 0, ''),
  (1, 7, 1, 1, 1,    0, 0, 0, 0, 'chara19_1.png', 19, '乌龟', 0, '年轻人……/别着急……/慢慢听我说……'),
  (1, 7, 1, 1, 0, -100, 0, 0, 0, 'chara04_1.png',  4, '小白', 1, 'fukidashi08.png'),
  (1, 7, 1, 1, 1,    0, 0, 0, 0, 'chara19_1.png', 19, '乌龟', 0, '有些猪头上有数字，/数字走到0，/就会变成老猪。'),
  (1, 7, 1, 1, 0,    0, 0, 0, 0, 'chara01_3.png',  1, '噗噗', 0, '老猪会怎么样？'),
  (1, 7, 1, 1, 1,    0, 0, 0, 0, 'chara19_1.png', 19, '乌龟', 0, '老猪很固执，普通的/消除请不动它，只有/野猪和大黑才行。'),
  (1, 7, 1, 1, 0,    0, 0, 0, 0, 'chara01_2.png',  1, '噗噗', 0, '那就趁数字变0之前/把它们消掉！'),
  (1, 7, 1, 1, 1,    0, 0, 0, 0, 'chara19_2.png', 19, '乌龟', 0, '呵呵……/聪明的孩子。');

-- after world 1 area 7 stage 6
INSERT INTO story(world_no, area_no, stage_no, isStart, pos, margin_x, margin_y, move_type, next_together,
                  image_file, tag, name, fukidashi, message) VALUES
  (1, 7, 6, 0, 1,    0, 0, 0, 0, 'chara19_1.png', 19, '乌龟', 0, '你们做得很好……/再往南，就是九州。'),
  (1, 7, 6, 0, 1,    0, 0, 0, 0, 'chara19_3.png', 19, '乌龟', 0, '九州的火山最近/不太安分，地上/都裂开了洞。'),
  (1, 7, 6, 0, 0, -100, 0, 0, 0, 'chara04_3.png',  4, '小白', 1, 'fukidashi06.png'),
  (1, 7, 6, 0, 0,    0, 0, 0, 0, 'chara01_2.png',  1, '噗噗', 0, '有洞也不怕！/猪会从洞上面/跳过去的！'),
  (1, 7, 6, 0, 1,    0, 0, 3, 0, 'chara19_1.png', 19, '乌龟', 0, '');

-- before world 1 area 8 stage 1
INSERT INTO story(world_no, area_no, stage_no, isStart, pos, margin_x, margin_y, move_type, next_together,
                  image_file, tag, name, fukidashi, message) VALUES
  (1, 8, 1, 1, 1,    0, 0, 1, 0, 'chara18_3.png', 18, '小鸡', 0, ''),
  (1, 8, 1, 1, 1,    0, 0, 0, 0, 'chara18_3.png', 18, '小鸡', 0, '叽叽！救命！/火山一抖，我家院子/到处都是洞了！'),
  (1, 8, 1, 1, 0,    0, 0, 0, 0, 'chara01_1.png',  1, '噗噗', 0, '别哭别哭，/我们来帮你收拾！'),
  (1, 8, 1, 1, 1,    0, 0, 0, 0, 'chara18_3.png', 18, '小鸡', 1, 'fukidashi11.png'),
  (1, 8, 1, 1, 1,    0, 0, 0, 0, 'chara18_2.png', 18, '小鸡', 0, '谢谢小猪/哥哥姐姐！');

-- after world 1 area 8 stage 7
INSERT INTO story(world_no, area_no, stage_no, isStart, pos, margin_x, margin_y, move_type, next_together,
                  image_file, tag, name, fukidashi, message) VALUES
  (1, 8, 7, 0, 1,    0, 0, 0, 0, 'chara18_2.png', 18, '小鸡', 1, 'fukidashi07.png'),
  (1, 8, 7, 0, 1,    0, 0, 0, 0, 'chara18_2.png', 18, '小鸡', 0, '樱岛安静下来了！/我送你们去港口！'),
  (1, 8, 7, 0, 0, -100, 0, 0, 0, 'chara04_2.png',  4, '小白', 0, '下一站……/冲绳！'),
  (1, 8, 7, 0, 0,    0, 0, 0, 0, 'chara01_2.png',  1, '噗噗', 0, '金猪爷爷，/我们马上就到！'),
  (1, 8, 7, 0, 1,    0, 0, 3, 0, 'chara18_1.png', 18, '小鸡', 0, '');

-- before world 1 area 9 stage 1
INSERT INTO story(world_no, area_no, stage_no, isStart, pos, margin_x, margin_y, move_type, next_together,
                  image_file, tag, name, fukidashi, message) VALUES
  (1, 9, 1, 1, 0, -100, 0, 0, 0, 'chara04_2.png',  4, '小白', 0, '海好蓝！/沙子好白！'),
  (1, 9, 1, 1, 1,    0, 0, 1, 0, 'chara07_1.png',  7, '金猪爷爷', 0, ''),
  (1, 9, 1, 1, 1,    0, 0, 0, 0, 'chara07_2.png',  7, '金猪爷爷', 0, '呵呵呵，你们就是/一路带来笑容的/小猪们吧？'),
  (1, 9, 1, 1, 0,    0, 0, 0, 0, 'chara01_2.png',  1, '噗噗', 1, 'fukidashi01.png'),
  (1, 9, 1, 1, 1,  100, 0, 1, 0, 'chara10_1.png', 10, '大灰狼', 0, ''),
  (1, 9, 1, 1, 1,  100, 0, 0, 0, 'chara10_1.png', 10, '大灰狼', 0, '慢着！/金罐是我的！'),
  (1, 9, 1, 1, 1,    0, 0, 0, 0, 'chara07_1.png',  7, '金猪爷爷', 0, '想要金罐，就和/小猪们比一比吧。/最后的关卡等着呢。'),
  (1, 9, 1, 1, 1,  100, 0, 0, 0, 'chara10_1.png', 10, '大灰狼', 1, 'fukidashi05.png'),
  (1, 9, 1, 1, 0,    0, 0, 0, 0, 'chara01_1.png',  1, '噗噗', 0, '我们不会输的！');

-- before world 1 area 9 stage 6
INSERT INTO story(world_no, area_no, stage_no, isStart, pos, margin_x, margin_y, move_type, next_together,
                  image_file, tag, name, fukidashi, message) VALUES
  (1, 9, 6, 1, 1,    0, 0, 0, 0, 'chara10_2.png', 10, '大灰狼', 0, '最后一关了！/栅栏、笼子、粪，/我全都摆上了！'),
  (1, 9, 6, 1, 0, -100, 0, 0, 0, 'chara04_3.png',  4, '小白', 1, 'fukidashi06.png'),
  (1, 9, 6, 1, 0,    0, 0, 0, 0, 'chara01_2.png',  1, '噗噗', 0, '一路走来，这些/我们全都见过啦！'),
  (1, 9, 6, 1, 1,    0, 0, 0, 0, 'chara10_3.png', 10, '大灰狼', 1, 'fukidashi10.png'),
  (1, 9, 6, 1, 0,    0, 0, 0, 0, 'chara01_2.png',  1, '噗噗', 0, '小白，最后一关，/一起加油！'),
  (1, 9, 6, 1, 0, -100, 0, 0, 0, 'chara04_2.png',  4, '小白', 0, '嗯！');

-- after world 1 area 9 stage 6
INSERT INTO story(world_no, area_no, stage_no, isStart, pos, margin_x, margin_y, move_type, next_together,
                  image_file, tag, name, fukidashi, message) VALUES
  (1, 9, 6, 0, 1,  100, 0, 0, 0, 'chara10_3.png', 10, '大灰狼', 0, '怎、怎么会……'),
  (1, 9, 6, 0, 1,  100, 0, 0, 0, 'chara10_3.png', 10, '大灰狼', 1, 'fukidashi11.png'),
  (1, 9, 6, 0, 1,  100, 0, 0, 0, 'chara10_3.png', 10, '大灰狼', 0, '我只是……从来/没有被邀请过/参加宴会……'),
  (1, 9, 6, 0, 0,    0, 0, 0, 0, 'chara01_2.png',  1, '噗噗', 0, '那就一起来嘛！/宴会人多才热闹！'),
  (1, 9, 6, 0, 1,  100, 0, 0, 0, 'chara10_3.png', 10, '大灰狼', 1, 'fukidashi10.png'),
  (1, 9, 6, 0, 1,    0, 0, 0, 0, 'chara07_2.png',  7, '金猪爷爷', 0, '说得好！金罐不是/用来抢的，是用来/分享笑容的。'),
  (1, 9, 6, 0, 1,    0, 0, 0, 0, 'chara07_1.png',  7, '金猪爷爷', 0, '不过……世界还很大。/亚洲的朋友们/也在等着笑容呢。'),
  (1, 9, 6, 0, 0, -100, 0, 0, 1, 'chara04_2.png',  4, '小白', 1, 'fukidashi09.png'),
  (1, 9, 6, 0, 0,    0, 0, 0, 0, 'chara01_2.png',  1, '噗噗', 0, '那我们就去亚洲！');

-- before world 2 area 1 stage 1
INSERT INTO story(world_no, area_no, stage_no, isStart, pos, margin_x, margin_y, move_type, next_together,
                  image_file, tag, name, fukidashi, message) VALUES
  (2, 1, 1, 1, 0,    0, 0, 2, 0, 'chara01_1.png',  1, '噗噗', 0, ''),
  (2, 1, 1, 1, 0, -100, 0, 2, 0, 'chara04_1.png',  4, '小白', 0, ''),
  (2, 1, 1, 1, 0, -100, 0, 0, 0, 'chara04_2.png',  4, '小白', 0, '这里就是北京！/好多红墙黄瓦！'),
  (2, 1, 1, 1, 1,    0, 0, 1, 0, 'chara12_1.png', 12, '熊猫', 0, ''),
  (2, 1, 1, 1, 1,    0, 0, 0, 0, 'chara12_2.png', 12, '熊猫', 0, '欢迎欢迎！我是熊猫，/金猪爷爷让我来/给你们当向导。'),
  (2, 1, 1, 1, 0,    0, 0, 0, 0, 'chara01_2.png',  1, '噗噗', 1, 'fukidashi03.png'),
  (2, 1, 1, 1, 1,    0, 0, 0, 0, 'chara12_3.png', 12, '熊猫', 0, '不过……最近亚洲各地/出了好多怪事：/栅栏、笼子、粪……'),
  (2, 1, 1, 1, 0, -100, 0, 0, 0, 'chara04_3.png',  4, '小白', 0, '难道大灰狼又……？'),
  (2, 1, 1, 1, 1,  100, 0, 1, 0, 'chara10_3.png', 10, '大灰狼', 0, ''),
  (2, 1, 1, 1, 1,  100, 0, 0, 0, 'chara10_3.png', 10, '大灰狼', 0, '不是我！/我已经改过自新了！'),
  (2, 1, 1, 1, 1,    0, 0, 0, 0, 'chara12_3.png', 12, '熊猫', 1, 'fukidashi10.png'),
  (2, 1, 1, 1, 1,  100, 0, 0, 0, 'chara10_1.png', 10, '大灰狼', 0, '是猴子，到处学我/以前的坏样子……'),
  (2, 1, 1, 1, 0,    0, 0, 0, 0, 'chara01_2.png',  1, '噗噗', 0, '那我们一起/把亚洲的麻烦/都解决掉！');

-- after world 2 area 1 stage 8
INSERT INTO story(world_no, area_no, stage_no, isStart, pos, margin_x, margin_y, move_type, next_together,
                  image_file, tag, name, fukidashi, message) VALUES
  (2, 1, 8, 0, 1,    0, 0, 0, 0, 'chara12_2.png', 12, '熊猫', 0, '华北都恢复平静了，/谢谢你们！'),
  (2, 1, 8, 0, 1,  100, 0, 0, 0, 'chara10_1.png', 10, '大灰狼', 0, '听说猴子往南边跑，/去了华中。'),
  (2, 1, 8, 0, 1,    0, 0, 0, 0, 'chara12_1.png', 12, '熊猫', 0, '我回成都老家等你们。/路上小心哦！'),
  (2, 1, 8, 0, 1,    0, 0, 3, 1, 'chara12_1.png', 12, '熊猫', 0, ''),
  (2, 1, 8, 0, 1,  100, 0, 3, 0, 'chara10_1.png', 10, '大灰狼', 0, ''),
  (2, 1, 8, 0, 0,    0, 0, 0, 0, 'chara01_2.png',  1, '噗噗', 0, '追！');

-- before world 2 area 2 stage 1
INSERT INTO story(world_no, area_no, stage_no, isStart, pos, margin_x, margin_y, move_type, next_together,
                  image_file, tag, name, fukidashi, message) VALUES
  (2, 2, 1, 1, 1,    0, 0, 1, 0, 'chara16_2.png', 16, '猴子', 0, ''),
  (2, 2, 1, 1, 1,    0, 0, 0, 0, 'chara16_2.png', 16, '猴子', 0, '吱吱！抓不到我！/抓不到我！'),
  (2, 2, 1, 1, 1,    0, 0, 0, 0, 'chara16_2.png', 16, '猴子', 1, 'fukidashi07.png'),
  (2, 2, 1, 1, 0, -100, 0, 0, 0, 'chara04_3.png',  4, '小白', 0, '就是它在捣乱！'),
  (2, 2, 1, 1, 1,    0, 0, 0, 0, 'chara16_1.png', 16, '猴子', 0, '我只是想要大家/多看看我嘛，吱！'),
  (2, 2, 1, 1, 1,    0, 0, 3, 0, 'chara16_1.png', 16, '猴子', 0, ''),
  (2, 2, 1, 1, 0,    0, 0, 0, 0, 'chara01_1.png',  1, '噗噗', 0, '别跑！');

-- after world 2 area 2 stage 8
INSERT INTO story(world_no, area_no, stage_no, isStart, pos, margin_x, margin_y, move_type, next_together,
                  image_file, tag, name, fukidashi, message) VALUES
  (2, 2, 8, 0, 1,    0, 0, 1, 0, 'chara16_3.png', 16, '猴子', 0, ''),
  (2, 2, 8, 0, 1,    0, 0, 0, 0, 'chara16_3.png', 16, '猴子', 0, '好累……/跑不动了……'),
  (2, 2, 8, 0, 0,    0, 0, 0, 0, 'chara01_1.png',  1, '噗噗', 0, '猴子，想要大家/看看你，不用捣乱啊。'),
  (2, 2, 8, 0, 0, -100, 0, 0, 0, 'chara04_2.png',  4, '小白', 0, '和我们一起/玩消消乐吧！'),
  (2, 2, 8, 0, 1,    0, 0, 0, 0, 'chara16_3.png', 16, '猴子', 1, 'fukidashi10.png'),
  (2, 2, 8, 0, 1,    0, 0, 0, 0, 'chara16_2.png', 16, '猴子', 0, '……真的可以吗？/那我告诉你们，/西边还有大麻烦！');

-- before world 2 area 3 stage 1
INSERT INTO story(world_no, area_no, stage_no, isStart, pos, margin_x, margin_y, move_type, next_together,
                  image_file, tag, name, fukidashi, message) VALUES
  (2, 3, 1, 1, 1,    0, 0, 0, 0, 'chara12_2.png', 12, '熊猫', 0, '欢迎来到成都！/来，吃根竹子。'),
  (2, 3, 1, 1, 1,  100, 0, 1, 0, 'chara15_1.png', 15, '骆驼', 0, ''),
  (2, 3, 1, 1, 1,  100, 0, 0, 0, 'chara15_1.png', 15, '骆驼', 0, '西边刮起了大风沙，/到处是洞，/还有乱七八糟的粪。'),
  (2, 3, 1, 1, 0,    0, 0, 0, 0, 'chara01_1.png',  1, '噗噗', 0, '我们去帮忙！'),
  (2, 3, 1, 1, 1,  100, 0, 0, 0, 'chara15_2.png', 15, '骆驼', 0, '坐到我背上，/一路往西吧。'),
  (2, 3, 1, 1, 0, -100, 0, 0, 0, 'chara04_2.png',  4, '小白', 1, 'fukidashi09.png');

-- after world 2 area 3 stage 8
INSERT INTO story(world_no, area_no, stage_no, isStart, pos, margin_x, margin_y, move_type, next_together,
                  image_file, tag, name, fukidashi, message) VALUES
  (2, 3, 8, 0, 1,    0, 0, 0, 0, 'chara15_2.png', 15, '骆驼', 0, '风沙停了。/你们真了不起。'),
  (2, 3, 8, 0, 0,    0, 0, 0, 0, 'chara01_1.png',  1, '噗噗', 0, '接下来去哪儿？'),
  (2, 3, 8, 0, 1,    0, 0, 0, 0, 'chara15_1.png', 15, '骆驼', 0, '翻过喜马拉雅，/就是南亚。老虎/在那边等你们。'),
  (2, 3, 8, 0, 0, -100, 0, 0, 0, 'chara04_3.png',  4, '小白', 1, 'fukidashi06.png'),
  (2, 3, 8, 0, 0, -100, 0, 0, 0, 'chara04_3.png',  4, '小白', 0, '老、老虎……？'),
  (2, 3, 8, 0, 1,    0, 0, 3, 0, 'chara15_1.png', 15, '骆驼', 0, '');

-- before world 2 area 4 stage 1
INSERT INTO story(world_no, area_no, stage_no, isStart, pos, margin_x, margin_y, move_type, next_together,
                  image_file, tag, name, fukidashi, message) VALUES
  (2, 4, 1, 1, 1,    0, 0, 1, 0, 'chara14_1.png', 14, '老虎', 0, ''),
  (2, 4, 1, 1, 1,    0, 0, 0, 0, 'chara14_1.png', 14, '老虎', 0, '嗷呜！你们就是/传说中的小猪？'),
  (2, 4, 1, 1, 0, -100, 0, 0, 0, 'chara04_3.png',  4, '小白', 1, 'fukidashi01.png'),
  (2, 4, 1, 1, 1,    0, 0, 0, 0, 'chara14_2.png', 14, '老虎', 0, '别怕别怕，我吃素。/我是来请你们/帮忙的。'),
  (2, 4, 1, 1, 1,    0, 0, 0, 0, 'chara14_3.png', 14, '老虎', 0, '城里好多猪被关进/笼子，还有讨厌的/流感……'),
  (2, 4, 1, 1, 0,    0, 0, 0, 0, 'chara01_2.png',  1, '噗噗', 0, '交给我们吧！');

-- after world 2 area 4 stage 8
INSERT INTO story(world_no, area_no, stage_no, isStart, pos, margin_x, margin_y, move_type, next_together,
                  image_file, tag, name, fukidashi, message) VALUES
  (2, 4, 8, 0, 1,    0, 0, 0, 0, 'chara14_2.png', 14, '老虎', 0, '南亚的大家/都笑起来了！谢谢！'),
  (2, 4, 8, 0, 1, -100, 0, 1, 0, 'chara11_1.png', 11, '乌鸦', 0, ''),
  (2, 4, 8, 0, 1, -100, 0, 0, 0, 'chara11_1.png', 11, '乌鸦', 0, '嘎！金猪爷爷说，/最后的大宴会在/东南亚举行！'),
  (2, 4, 8, 0, 0,    0, 0, 0, 0, 'chara01_2.png',  1, '噗噗', 1, 'fukidashi03.png'),
  (2, 4, 8, 0, 1,    0, 0, 0, 0, 'chara14_2.png', 14, '老虎', 0, '我也要去！'),
  (2, 4, 8, 0, 1, -100, 0, 3, 1, 'chara11_1.png', 11, '乌鸦', 0, ''),
  (2, 4, 8, 0, 1,    0, 0, 3, 0, 'chara14_1.png', 14, '老虎', 0, '');

-- before world 2 area 5 stage 1
INSERT INTO story(world_no, area_no, stage_no, isStart, pos, margin_x, margin_y, move_type, next_together,
                  image_file, tag, name, fukidashi, message) VALUES
  (2, 5, 1, 1, 1,    0, 0, 1, 0, 'chara13_1.png', 13, '大象', 0, ''),
  (2, 5, 1, 1, 1,    0, 0, 0, 0, 'chara13_2.png', 13, '大象', 0, '欢迎来到曼谷！/宴会场就在前面。'),
  (2, 5, 1, 1, 1,    0, 0, 0, 0, 'chara13_3.png', 13, '大象', 0, '可是……准备宴会的/时间不够了！'),
  (2, 5, 1, 1, 0,    0, 0, 0, 0, 'chara01_1.png',  1, '噗噗', 0, '我们来帮忙，/越快越好！'),
  (2, 5, 1, 1, 0, -100, 0, 0, 0, 'chara04_2.png',  4, '小白', 0, '这次要和/时间赛跑！');

-- before world 2 area 5 stage 9
INSERT INTO story(world_no, area_no, stage_no, isStart, pos, margin_x, margin_y, move_type, next_together,
                  image_file, tag, name, fukidashi, message) VALUES
  (2, 5, 9, 1, 1,    0, 0, 1, 0, 'chara13_1.png', 13, '大象', 0, ''),
  (2, 5, 9, 1, 1,    0, 0, 0, 0, 'chara13_2.png', 13, '大象', 0, '宴会场就在前面啦！'),
  (2, 5, 9, 1, 1,  100, 0, 1, 0, 'chara16_2.png', 16, '猴子', 0, ''),
  (2, 5, 9, 1, 1,  100, 0, 0, 0, 'chara16_2.png', 16, '猴子', 0, '最后一段路，/我帮你们开道！吱！'),
  (2, 5, 9, 1, 0,    0, 0, 0, 0, 'chara01_2.png',  1, '噗噗', 0, '大家一起，/冲啊！'),
  (2, 5, 9, 1, 0, -100, 0, 0, 0, 'chara04_2.png',  4, '小白', 1, 'fukidashi07.png');

-- after world 2 area 5 stage 9
INSERT INTO story(world_no, area_no, stage_no, isStart, pos, margin_x, margin_y, move_type, next_together,
                  image_file, tag, name, fukidashi, message) VALUES
  (2, 5, 9, 0, 1,    0, 0, 1, 0, 'chara07_1.png',  7, '金猪爷爷', 0, ''),
  (2, 5, 9, 0, 1,    0, 0, 0, 0, 'chara07_2.png',  7, '金猪爷爷', 0, '亚洲的笑容/都收集齐了！/大宴会开始！'),
  (2, 5, 9, 0, 1,  100, 0, 0, 0, 'chara10_2.png', 10, '大灰狼', 0, '干杯！'),
  (2, 5, 9, 0, 0, -100, 0, 0, 0, 'chara04_2.png',  4, '小白', 1, 'fukidashi07.png'),
  (2, 5, 9, 0, 0,    0, 0, 0, 0, 'chara01_2.png',  1, '噗噗', 0, '这一路交到了/好多好多朋友！'),
  (2, 5, 9, 0, 1,    0, 0, 0, 0, 'chara07_2.png',  7, '金猪爷爷', 0, '呵呵，其实金罐的/秘密就是：/大家一起笑。'),
  (2, 5, 9, 0, 1,    0, 0, 0, 0, 'chara07_1.png',  7, '金猪爷爷', 0, '对了……听说欧洲/也有小猪在等/你们哦。'),
  (2, 5, 9, 0, 0,    0, 0, 0, 0, 'chara01_3.png',  1, '噗噗', 1, 'fukidashi10.png'),
  (2, 5, 9, 0, 0,    0, 0, 0, 0, 'chara01_2.png',  1, '噗噗', 0, '下一站，欧洲！');
